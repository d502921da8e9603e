// The pages' Portuguese texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Builds the results site's Portuguese wording as one PageTexts object and fixes it as a
// compile-time constant. portuguese() starts from an empty object and sets its members one by one;
// no assignment reads another, so their order carries no meaning. kPortuguesePages takes the
// finished object, and the static_assert below it stops the build if all_filled rejects it. Many
// texts are templates with numbered slots from {1} to {4}, and some are fragments worded to sit
// inside another text's slot. Their case, gender and closing punctuation therefore have to suit
// the sentence around them.
constexpr PageTexts portuguese() {
    // The braces value-initialise the object. Without them, a member that was never assigned could
    // hold an indeterminate value, and reading it in all_filled would not be a constant
    // expression.
    PageTexts t{};
    t.language_name = "Português";
    // Portuguese writes a decimal comma, so 0.45 reads 0,45. The prose below is separate from this
    // mark: a fraction typed straight into a text must carry its own comma.
    t.decimal_mark = ",";
    t.percent = "{1}%";
    // A template of just {1} shows its argument with nothing added. It still counts as written
    // text, unlike a member left unset.
    t.quantity = "{1}";
    t.client_name = "{1}";
    t.site_tagline = "quanto esquenta sob carga?";
    // Adjacent literals are joined with nothing between them, so the space before a closing quote
    // is what separates two words. Keep it when rewrapping any of the long texts, or the words on
    // either side of the break run together.
    t.site_footer =
        "Resultados enviados pela ferramenta de linha de comando calorimon. Temperaturas em graus "
        "Celsius.";
    // This is a licence statement, not just wording: it tells visitors that the results are in the
    // public domain under CC0 1.0. It has to change together with the terms the data is really
    // offered under.
    t.site_open_data =
        "Todos os resultados são dados abertos, em domínio público (CC0 1.0): download e licença.";
    t.language_label = "Idioma";
    t.not_measured = "não medido";
    t.not_given = "não informado";
    // The cooling names are lower case because they can follow other words. In
    // cohort_same_cooling, for instance, the result is "Mesma refrigeração: cooler a ar".
    t.cooling_stock = "cooler original";
    t.cooling_air = "cooler a ar";
    t.cooling_aio = "water cooler all-in-one";
    t.cooling_custom_loop = "water cooling customizado";
    t.cooling_passive = "passivo (sem ventoinha)";
    t.cooling_other = "outra refrigeração";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU e GPU";
    t.duration_seconds = "{1} s";
    t.duration_minutes = "{1} min";
    t.duration_hours = "{1} h";
    // The slots take whole hours and the minutes left over, not the total. A 90 minute run needs 1
    // and 30 to read "1 h 30 min".
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} a {2}";
    t.unknown_cpu = "CPU desconhecida";
    t.unknown_gpu = "GPU desconhecida";
    t.result_title = "{1} sob carga de {2}";
    t.result_meta_test = "teste de {1}";
    // The code tags are part of the text, so it has to reach the page as HTML; escaping it as
    // plain text would show the tags to the reader. Keep them paired when editing.
    t.first_invite =
        "Ninguém comparou isto ainda: execute o <code>calorimon</code> em outra máquina como esta, "
        "ou de novo depois de trocar a refrigeração, e esta página mostrará onde cada execução se "
        "situa.";
    t.not_ranked_heading = "Não classificado";
    // Ends in a colon because the reasons come after it. The reason_ texts are written to match:
    // lower case at the start and no full stop at the end.
    t.not_ranked_intro =
        "Este resultado é guardado e mostrado aqui, mas fica de fora de todas as comparações, "
        "porque:";
    t.during_run = "Durante a execução";
    // The sampling interval is a slot, but the plateau's length is spelled out as the last minute.
    // chart_aria says the same as 60 s and board_rise_note as the last minute, so a different
    // plateau window means editing all three.
    t.chart_caption =
        "Um ponto a cada {1} s; a faixa sombreada é o último minuto, o platô de onde vêm os "
        "números acima; os traços abaixo marcam o throttling.";
    t.legend_channel = "Canal";
    t.legend_min = "Mín.";
    t.legend_mean = "Média";
    t.legend_max = "Máx.";
    t.compare_title_results = "{1} comparada com outros resultados de {2}";
    t.compare_title_laptops = "{1} comparada com outros notebooks {2}";
    // The words "do mesmo {2}" need a masculine phrase without an article. same_laptop_model and
    // same_part_model have that form, and the latter has a slot of its own to fill first: with CPU
    // it gives "do mesmo modelo de CPU".
    t.compare_note =
        "Testes de {1} plausíveis do mesmo {2}, {3}, com temperatura ambiente; este resultado não "
        "é contado entre os demais.";
    t.same_laptop_model = "modelo de notebook";
    t.same_part_model = "modelo de {1}";
    t.cohort_all = "Toda refrigeração";
    t.cohort_same_cooling = "Mesma refrigeração: {1}";
    t.other_results = "{1} outros resultados";
    t.confidence_few = "poucos demais para comparar";
    t.confidence_rough = "aproximado";
    t.confidence_solid = "sólido";
    // No unit is written here or in ranked_rise, so the argument has to bring it, as in
    // "resistência térmica 0,45 °C/W". figure_resistance and the two histogram texts do contain
    // the unit and need bare numbers; mixing the two up doubles or drops it.
    t.ranked_resistance = "resistência térmica {1}";
    t.ranked_rise = "elevação sobre o ambiente {1}";
    // The first slot sits in brackets and suits a ranked_resistance or ranked_rise phrase, which
    // tells the reader what "colder" was judged by. The strong tags need the text to be output as
    // HTML, as in first_invite.
    t.standing_sentence =
        "Este resultado ({1}): mais frio que <strong>{2}</strong> de {3} resultados.";
    t.too_few_yet =
        "Ainda há poucos resultados para comparar: volte quando mais pessoas com este hardware "
        "tiverem executado o calorimon.";
    t.histogram_resistance = "Resistências térmicas deste grupo, intervalos de {1} °C/W";
    t.histogram_rise = "Elevações sobre a temperatura ambiente deste grupo, intervalos de {1} °C";
    t.histogram_aria = "{1}, este resultado marcado";
    t.histogram_caption = "{1}; a linha marca este resultado.";
    t.runs_heading = "Execuções desta máquina";
    // Here a change is measured from the run before, so a negative figure is good news: a rise of
    // 45 °C followed by one of 41 °C is a change of -4 °C, which means the machine now runs
    // cooler.
    t.runs_note =
        "Cada execução do mesmo teste comparada com a anterior: uma elevação menor sobre o "
        "ambiente significa funcionamento mais frio.";
    t.column_date = "Data";
    t.column_test = "Teste";
    t.column_cooler = "Cooler";
    t.column_room = "Ambiente";
    t.column_plateau = "Platô";
    t.column_rise = "Elevação";
    t.column_change = "Variação";
    t.this_run = "{1} (esta execução)";
    // Stands in the change column for the earliest run, which has no run before it to be
    // subtracted from.
    t.change_first = "primeira";
    t.temperatures_heading = "Temperaturas";
    t.column_idle = "Em repouso";
    t.column_load = "Em carga";
    t.column_rise_idle = "Elevação sobre o repouso";
    t.column_rise_room = "Elevação sobre o ambiente";
    t.column_peak_usage = "Uso máximo";
    t.machine_heading = "Máquina";
    t.fact_cpu_cores = "Núcleos da CPU";
    t.fact_video_memory = "Memória de vídeo";
    t.fact_os = "Sistema operacional";
    t.fact_device = "Dispositivo";
    t.fact_laptop_model = "Modelo do notebook";
    t.fact_cooling = "Refrigeração";
    t.fact_cooler_model = "Modelo do cooler";
    t.fact_room = "Temperatura ambiente";
    t.fact_cpu_sensor = "Sensor da CPU";
    t.fact_gpu_sensor = "Sensor da GPU";
    // This tells users what leaves their machine and what does not, and that the session
    // identifier is a hash that is never displayed. Any change to what the tool sends or the site
    // displays has to be checked against this text, or it becomes untrue.
    t.sent_note =
        "Enviado: modelos do hardware, sistema operacional, refrigeração, temperaturas, registro "
        "da carga e versão da ferramenta. Não enviado: nome do computador, nome de usuário, "
        "números de série, endereços. O identificador da sessão é um hash e nunca é exibido.";
    // The reading_at_ phrases qualify a single figure and follow it, as in "78 °C em regime
    // estável" through figure_reading. The reading_ phrases after them are plural because they
    // describe whole groups of runs; swapping the two sets breaks the grammar.
    t.reading_at_steady = "em regime estável";
    t.reading_at_unsteady = "ainda aquecendo";
    t.reading_at_single = "no fim da carga";
    t.reading_at_board = "num sensor da placa-mãe";
    t.reading_steady = "execuções em regime estável (a temperatura havia se estabilizado)";
    t.reading_unsteady = "execuções cuja temperatura ainda subia no fim";
    t.reading_single = "leituras únicas no fim da carga (sem registro)";
    t.reading_board = "leituras de um sensor da placa-mãe, não do componente";
    t.figure_reading = "{1} {2}";
    t.rise_over_room = "{1} sobre um ambiente de {2}";
    t.figure_resistance = "{1} °C/W {2} ({3} a {4})";
    t.standing_first = "a primeira execução de {1} deste tipo aqui";
    // The slots shift between this text and the next. The singular has its 1 written out, so {1}
    // is the part under test; in standing_few {1} is the number of runs and {2} the part. Passing
    // the plural's arguments here would print the count where the part belongs.
    t.standing_few_one = "só 1 outra execução de {1} até agora: poucas demais para comparar";
    t.standing_few = "só {1} outras execuções de {2} até agora: poucas demais para comparar";
    t.standing_cooler = "mais fria que {1} de {2} execuções de {3} ({4})";
    t.sentence_no_temperature =
        "Nenhuma temperatura de {1} foi lida sob carga, por isso este resultado não pode ser "
        "comparado.";
    // Supplies its own full stop, so whatever fills {3} must end without one.
    // not_ranked_implausible and not_ranked_no_room fit: they start in lower case after the colon
    // and leave the sentence open.
    t.sentence_not_ranked = "{1} {2}: {3}.";
    // The part is named twice, at the start and again after "modelo de", so both {1} slots must be
    // filled from the same argument. The reason is already in the sentence and needs no slot.
    t.sentence_unknown_model = "{1} {2}: não classificado, porque o modelo de {1} não é conhecido.";
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "não classificado, porque o resultado parece implausível";
    t.not_ranked_no_room = "não classificado, porque nenhuma temperatura ambiente foi informada";
    t.explain_no_room =
        "Uma temperatura sozinha diz tanto sobre o ambiente quanto sobre a refrigeração, por isso "
        "os resultados só são classificados pela elevação sobre o ambiente.";
    t.explain_implausible =
        "Leituras que não podem estar todas certas são guardadas, mas nunca classificadas.";
    // The rise is divided by the power drawn. A part at 70 °C in a 25 °C room has risen 45 °C; at
    // 100 W that is 0,45 °C/W, while the same rise at 150 W is 0,30 and shows better cooling.
    t.explain_resistance =
        "°C/W é a elevação sobre o ambiente por watt consumido pelo componente: quanto menor, "
        "melhor, e ao contrário da temperatura bruta não depende nem do ambiente nem de quanta "
        "potência o componente recebeu.";
    // A worked case: 70 °C in a 25 °C room is a rise of 45 °C, while 65 °C in an 18 °C room is a
    // rise of 47 °C. The second part has the lower raw temperature but the worse cooling.
    t.explain_rise =
        "A elevação sobre o ambiente é a temperatura do componente menos a do ambiente: ao "
        "contrário da temperatura bruta, não favorece um ambiente frio nem penaliza um quente.";
    t.chart_temperature = "Temperatura";
    t.chart_power = "Potência";
    t.chart_cpu_clock = "Clock da CPU";
    t.chart_cpu_temperature = "Temperatura da CPU";
    t.chart_gpu_temperature = "Temperatura da GPU";
    t.chart_cpu_power = "Potência do pacote da CPU";
    t.chart_gpu_power = "Potência da GPU";
    t.chart_plateau = "platô";
    t.chart_throttle = "throttling";
    t.chart_cpu_throttle = "Eventos de throttling da CPU";
    t.chart_gpu_throttled = "GPU em throttling";
    t.chart_share_of_time = "{1} do tempo";
    // A spoken description for readers who cannot see the chart, so it has to carry in words what
    // the shading shows. {1} is the length of the log.
    t.chart_aria = "Registro de carga ao longo de {1}: {2}; os últimos 60 s sombreados como platô";
    t.coolers_title = "Coolers para {1}";
    t.coolers_description =
        "Quanto cada cooler deixa o {1} subir acima da temperatura ambiente sob carga, por "
        "resistência térmica e por elevação.";
    t.coolers_note =
        "Quão bem cada cooler mantém esta CPU perto da temperatura ambiente sob carga, a partir de "
        "testes plausíveis de CPU e de CPU e GPU em desktops que informam a temperatura ambiente. "
        "O mais frio primeiro.";
    t.board_resistance = "Por resistência térmica";
    // Only steady runs with a known CPU power can be used here, since °C/W needs both a settled
    // rise and a wattage. The minimum number of runs is a slot, and board_no_rows quotes it too,
    // so both should be given the same limit.
    t.board_resistance_note =
        "Execuções em regime estável com a potência da CPU conhecida: graus acima do ambiente por "
        "watt, quanto menor, melhor. Coolers com pelo menos {1} execuções assim.";
    t.board_rise = "Por elevação sobre o ambiente em regime estável";
    t.board_rise_note =
        "Execuções em regime estável: a temperatura da CPU no último minuto menos a do ambiente. "
        "Coolers com pelo menos {1} execuções assim.";
    t.board_single = "Leituras únicas";
    // Single readings have a table of their own because one sample at the end of the load is not
    // the same measure as a last-minute plateau. The text places the steady tables "acima", so
    // this one has to come after them on the page.
    t.board_single_note =
        "Execuções sem registro (versões antigas da ferramenta): uma leitura no fim da carga menos "
        "a temperatura ambiente. Não comparáveis com as tabelas em regime estável acima.";
    t.board_no_rows = "Nenhum cooler tem ainda {1} execuções assim com esta CPU.";
    t.board_shown = "São mostrados os {1} coolers com a mediana mais baixa de {2}.";
    t.column_cooling = "Refrigeração";
    t.column_runs = "Execuções";
    t.column_median_resistance = "°C/W mediano";
    t.column_median_rise = "Elevação mediana";
    // IQR is the interquartile range, the span of the middle half of the runs. If that half lies
    // between 38 and 44 °C the spread is 6 °C, however far out a few odd runs fall.
    t.column_spread = "Dispersão (IQR)";
    t.column_other_rise = "Elevação mediana (execuções)";
    t.column_other_resistance = "°C/W mediano (execuções)";
    t.debug_title = "Log de diagnóstico";
    t.debug_meta =
        "Enviado pelo calorimon {1} após uma execução de diagnóstico (<code>--test debug</code>)";
    t.debug_description =
        "O que a ferramenta calorimon viu dos sensores e da carga de uma máquina, tal como enviou.";
    t.not_found = "Não encontrado";
    t.no_result = "Nenhum resultado tem este identificador.";
    t.no_debug_log = "Nenhum log de diagnóstico tem este identificador.";
    t.not_a_cpu = "Este não é o endereço de um modelo de CPU.";
    t.busy_heading = "Ocupado";
    t.busy_message = "O serviço está ocupado agora; tente de novo em instantes.";
    t.unavailable_heading = "Tente de novo em breve";
    t.unavailable_message =
        "O banco de dados de resultados não está acessível agora; tente de novo em alguns "
        "segundos.";
    t.failed_heading = "Algo deu errado";
    t.failed_message = "Esta página não pode ser gerada agora; a falha é nossa e foi registrada.";
    // A part under load gives off more heat than at rest, so an idle figure above the load figure
    // points to a bad reading. The two room checks below work alike: ordinary cooling cannot take
    // a part below the temperature of its surroundings.
    t.reason_cpu_idle_above_load = "temperatura da CPU em repouso acima da temperatura em carga";
    t.reason_gpu_idle_above_load = "temperatura da GPU em repouso acima da temperatura em carga";
    t.reason_ambient_above_cpu_idle = "temperatura ambiente acima da temperatura da CPU em repouso";
    t.reason_ambient_above_gpu_idle = "temperatura ambiente acima da temperatura da GPU em repouso";
    // The limits come in as arguments, so moving them needs no new wording. The unit is written
    // once after the second slot, so both must be bare numbers: 10 and 35 give "de 10 a 35 °C".
    t.reason_ambient_outside = "temperatura ambiente fora da faixa de {1} a {2} °C";
    t.reason_no_room =
        "nenhuma temperatura ambiente foi informada, e sem ela duas máquinas não podem ser "
        "comparadas de forma justa";
    t.column_newest_run = "Execução mais recente";
    t.groups_title = "Por teste e tipo de leitura";
    // The curly quotes are ordinary characters inside a C++ literal and need no backslash, unlike
    // the straight quote that would end it. The quoted words repeat column_newest_run and have to
    // change with it.
    t.groups_note =
        "Por teste e tipo de leitura: os resultados, a sua elevação mediana acima da temperatura "
        "ambiente com a dispersão (a metade central) e os °C por watt medianos daqueles cuja "
        "potência foi medida. “Execução mais recente” liga à mais recente da linha entre os "
        "resultados recentes abaixo.";
    t.column_part = "Componente";
    t.column_reading = "Leitura";
    t.newest_results = "Resultados mais recentes";
    t.every_cpu_model = "Todos os modelos de CPU";
    t.every_gpu_model = "Todos os modelos de GPU";
    t.every_laptop_model = "Todos os modelos de portátil";
    t.compare_with_previous = "Comparar esta execução com a anterior";
    // {1} has to be a whole noun phrase, not a bare number: plausible_many filled with 12 gives
    // "12 resultados plausíveis deste CPU". The GPU and laptop notes below open the same way.
    t.cpu_results_note = "{1} deste CPU, de testes que o carregaram, portáteis incluídos.";
    t.no_cpu_result_yet = "Ainda não há nenhum resultado plausível deste CPU.";
    t.board_note_gpu =
        "{1} deste modelo de GPU, de testes que carregaram a GPU. Cada resultado leva à sua "
        "página, onde é comparado com resultados semelhantes.";
    t.board_note_laptop =
        "{1} deste modelo de portátil, fosse qual fosse a carga do teste. Cada resultado leva à "
        "sua página, onde é comparado com resultados semelhantes.";
    t.no_model_result_yet = "Ainda não há nenhum resultado plausível deste modelo.";
    t.model_description =
        "Resultados de {1} enviados pela ferramenta calorimon: quanto sobe acima da temperatura "
        "ambiente sob carga.";
    t.laptop_title = "Portátil {1}";
    // Singular and plural are separate texts because the noun and adjective both change: "1
    // resultado plausível" but "2 resultados plausíveis". The caller has to pick one by the count;
    // the slot cannot do it.
    t.plausible_one = "{1} resultado plausível";
    t.plausible_many = "{1} resultados plausíveis";
    t.results_one = "{1} resultado";
    t.results_many = "{1} resultados";
    t.kind_cpu = "CPU";
    t.kind_gpu = "GPU";
    t.kind_laptop = "portátil";
    t.kind_cpus = "CPUs";
    t.kind_gpus = "GPUs";
    t.kind_laptops = "Portáteis";
    t.most_tested_cpus = "CPUs mais testados";
    t.most_tested_gpus = "GPUs mais testadas";
    t.most_tested_laptops = "Portáteis mais testados";
    t.no_results_cpu = "Ainda não há resultados de CPU.";
    t.no_results_gpu = "Ainda não há resultados de GPU.";
    t.no_results_laptop = "Ainda não há resultados de portáteis.";
    t.list_note_cpu = "Todos os modelos de CPU com resultados plausíveis, {1}.";
    t.list_note_gpu = "Todos os modelos de GPU com resultados plausíveis, {1}.";
    t.list_note_laptop = "Todos os modelos de portátil com resultados plausíveis, {1}.";
    t.list_empty_cpu = "Nenhum modelo de CPU tem resultados ainda.";
    t.list_empty_gpu = "Nenhum modelo de GPU tem resultados ainda.";
    t.list_empty_laptop = "Nenhum modelo de portátil tem resultados ainda.";
    t.list_about_cpu =
        "Todos os modelos de CPU com resultados enviados pela ferramenta calorimon, e quantos.";
    t.list_about_gpu =
        "Todos os modelos de GPU com resultados enviados pela ferramenta calorimon, e quantos.";
    t.list_about_laptop =
        "Todos os modelos de portátil com resultados enviados pela ferramenta calorimon, e "
        "quantos.";
    t.no_model_cpu = "Ainda não foi enviado nenhum resultado plausível deste modelo de CPU.";
    t.no_model_gpu = "Ainda não foi enviado nenhum resultado plausível deste modelo de GPU.";
    t.no_model_laptop =
        "Ainda não foi enviado nenhum resultado plausível deste modelo de portátil.";
    t.order_by_name = "por nome";
    t.order_by_count = "primeiro os com mais resultados";
    // sort_name and sort_count fit the two slots and have no article, which gives "Ordenar por
    // nome ou por número de resultados."
    t.sort_sentence = "Ordenar por {1} ou por {2}.";
    t.sort_name = "nome";
    t.sort_count = "número de resultados";
    t.column_model = "Modelo";
    t.column_results = "Resultados";
    t.column_kind = "Tipo";
    t.column_temperature = "Temperatura";
    t.page_previous = "Página anterior";
    t.page_next = "Próxima página";
    t.page_number = "Página {1}";
    t.list_page_title = "{1}, página {2}";
    t.home_title = "Resultados térmicos de CPUs, GPUs e portáteis";
    t.home_description =
        "Quanto CPUs, GPUs e portáteis sobem acima da temperatura ambiente sob carga, pelos "
        "resultados enviados pela ferramenta calorimon, comparados modelo a modelo.";
    t.home_heading = "Quanto aquece sob carga?";
    t.home_intro =
        "Calorimon é uma ferramenta de linha de comando que carrega a CPU ou a GPU de uma máquina "
        "por algum tempo e mede quanto a temperatura sobe acima da ambiente. Este site guarda os "
        "resultados enviados e compara cada um com os do mesmo modelo e cooler.";
    t.results_so_far = "Resultados até agora";
    t.latest_results = "Últimos resultados";
    t.no_result_yet = "Ainda não foi enviado nenhum resultado.";
    t.search_title = "Pesquisar modelos";
    t.search_result_title = "Pesquisa: {1}";
    t.search_description =
        "Encontre os modelos de CPU, GPU e portátil com resultados enviados pela ferramenta "
        "calorimon.";
    t.search_label = "Pesquisar modelos de CPU, GPU e portátil";
    t.search_button = "Pesquisar";
    t.search_found = "{1} modelos cujo nome contém “{2}”, primeiro os com mais resultados.";
    // {1} appears twice, as the number of models and as the number shown first, so this text is
    // only true when the list was cut at its limit. With 50 it says 50 models and "os 50
    // primeiros". A complete list takes search_found, which makes no mention of a cut.
    t.search_found_capped =
        "{1} modelos cujo nome contém “{2}” (os {1} primeiros; tente um texto mais longo), "
        "primeiro os com mais resultados.";
    t.search_none = "Nenhum nome de modelo contém “{1}”.";
    t.nav_home = "Início";
    t.nav_search = "Pesquisa";
    t.no_page = "Não há nenhuma página neste endereço.";
    t.no_list_page = "A lista não tem essa página.";
    t.not_a_comparison = "Não é uma comparação";
    // The limits of two and four and the /compare/ path are written into the prose rather than
    // passed in. Changing either in the address handling leaves this message wrong until it is
    // edited as well.
    t.compare_count_refused =
        "Uma comparação leva de dois a quatro resultados: os seus identificadores após /compare/, "
        "separados por barras.";
    t.compare_segment_not_id = "O segmento {1} do endereço não é um identificador de resultado.";
    t.compare_named_twice =
        "O resultado {1} aparece duas vezes: compare cada resultado uma só vez.";
    // Singular and plural again: one identifier goes here, while the next text expects several
    // already joined into its single slot.
    t.no_result_with_id = "Nenhum resultado tem o identificador {1}.";
    t.no_result_with_ids = "Nenhum resultado tem os identificadores {1}.";
    t.chart_overlay_aria =
        "Temperaturas de {1} execuções ao longo do tempo, cada uma desde o início; a mais longa "
        "{2}";
    t.overlay_cpu_line = "Resultado {1}: temperatura da CPU";
    t.overlay_gpu_line = "Resultado {1}: temperatura da GPU";
    // Four slots: a label, the lowest and highest values and the mean. Filled in, it reads
    // "Resultado 1: 41 a 78, média 70".
    t.overlay_key = "{1}: {2} a {3}, média {4}";
    // The baseline is fixed in the wording as result 1. If result 1 rose 40 °C and result 3 rose
    // 46 °C, result 3 differs by +6 °C, whatever result 2 shows. The numbering must therefore
    // agree with compare_result_n and the overlay labels.
    t.compare_meta = "{1} resultados · cada diferença é em relação ao resultado 1";
    t.compare_heading = "{1} resultados lado a lado";
    t.compare_description =
        "Temperaturas, subidas acima do ambiente, potência e °C por watt de {1} resultados do "
        "calorimon lado a lado, com as suas diferenças.";
    t.compare_explain =
        "Uma coluna por resultado. Uma temperatura, subida acima do ambiente ou °C por watt "
        "menores significam funcionamento mais fresco; o menor de cada linha é marcado {1}.";
    t.compare_lowest = "a menor";
    t.compare_result_n = "Resultado {1}";
    t.compare_sent = "{1}, enviado em {2}";
    t.compare_figures = "Valores";
    t.compare_result = "Resultado";
    t.compare_curves = "Temperatura durante cada execução";
    t.compare_curves_caption =
        "Cada execução desde o início, numa mesma escala; uma linha por resultado.";
    t.side_not_loaded = "sem carga";
    t.side_steady = "estável";
    t.side_unsteady = "ainda a subir";
    t.side_single = "leitura única";
    t.side_board = "sensor da placa";
    t.side_room = "Temperatura ambiente";
    t.side_reading = "Leitura de {1}";
    t.side_temperature = "Temperatura de {1} (patamar ou carga)";
    t.side_rise = "Subida de {1} acima do ambiente";
    t.side_power = "Potência de {1}";
    t.side_resistance = "°C por watt de {1}";
    // The plateau covers the last minute while a single reading is one sample, so part of a
    // difference between them comes from the method and not the cooling. {2} goes in brackets and
    // suits short words such as those of side_steady and side_single.
    t.side_caution_readings =
        "As temperaturas de {1} não foram medidas da mesma forma ({2}): um patamar e uma leitura "
        "única no fim da carga diferem por si só, por isso compare-as com cuidado.";
    t.side_caution_tests =
        "Os testes diferem ({1}): uma peça carregada sozinha aquece menos do que uma que partilha "
        "a caixa com outra sob carga.";
    t.delete_result_title = "Eliminar este resultado";
    t.delete_debug_title = "Eliminar este registo de depuração";
    t.delete_result_description = "Onde o dono de um resultado o elimina de vez.";
    t.delete_debug_description = "Onde o dono de um registo de depuração o elimina de vez.";
    // Deletion is described as immediate and beyond recovery. Keeping a deleted result for a
    // while, or letting it be restored, would make this and the debug version below untrue.
    t.delete_result_permanent =
        "Eliminar é permanente: o resultado e a sua página desaparecem de imediato e não podem ser "
        "recuperados.";
    t.delete_debug_permanent =
        "Eliminar é permanente: o registo de depuração e a sua página desaparecem de imediato e "
        "não podem ser recuperados.";
    // Results only: this has no debug log twin, while the title, description, warning, token note,
    // refusal and confirmation each come in a result and a debug version. The token label, button
    // and "Eliminado" title serve both.
    t.delete_no_longer_counts = "Deixa de contar em qualquer comparação ou classificação.";
    t.delete_token_label = "Token de eliminação";
    t.delete_button = "Eliminar de vez";
    t.delete_result_token_note =
        "A ferramenta calorimon mostrou o token de eliminação ao enviar o resultado; só quem o "
        "tiver o pode eliminar.";
    t.delete_debug_token_note =
        "A ferramenta calorimon mostrou o token de eliminação ao enviar o registo de depuração; só "
        "quem o tiver o pode eliminar.";
    // Besides refusing, this assures the reader that nothing was removed, so it only suits a path
    // where the token is checked before any deletion starts.
    t.delete_result_wrong_token =
        "Esse não é o token de eliminação deste resultado; nada foi eliminado.";
    t.delete_debug_wrong_token =
        "Esse não é o token de eliminação deste registo de depuração; nada foi eliminado.";
    t.deleted_title = "Eliminado";
    t.deleted_result = "O resultado foi eliminado de vez.";
    t.deleted_debug = "O registo de depuração foi eliminado de vez.";
    t.delete_this_result = "Apagar este resultado";
    t.delete_result_names =
        "Isto apaga o resultado de {1} (teste {2}), enviado {3}, refrigeração: {4}.";
    t.start_heading = "Meça a sua própria máquina";
    t.start_what =
        "A ferramenta calorimon detecta sua CPU e sua GPU, carrega-as por alguns minutos enquanto "
        "registra as temperaturas, depois envia o resultado para cá e mostra seu veredito e seu "
        "link.";
    t.start_package = "Instale-a pelo pacote Debian:";
    // Starts in lower case because it continues start_package's sentence after the command shown
    // between them. The number of build commands is in the wording, so it has to match what is
    // displayed below.
    t.start_source = "ou compile-a na pasta do código-fonte com dois comandos:";
    t.start_run = "Depois execute-a num terminal; ela pergunta o que testar:";
    return t;
}

}  // namespace

// Being constexpr, the object is built by the compiler, so no start-up code runs and other static
// initialisers cannot see it half made. It stands outside the unnamed namespace, while
// portuguese() stays inside and cannot be named from other source files.
constexpr PageTexts kPortuguesePages = portuguese();
// Makes completeness a build condition: a text that all_filled finds missing stops compilation
// with this message instead of leaving a gap on a page. It does not compare slots, so a wrong or
// forgotten {2} still has to be caught by reading.
static_assert(all_filled(kPortuguesePages), "every Portuguese page text is written");

}  // namespace calorimon::server
