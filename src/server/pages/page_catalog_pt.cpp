// The pages' Portuguese texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

constexpr PageTexts portuguese() {
    PageTexts t{};
    t.language_name = "Português";
    t.decimal_mark = ",";
    t.percent = "{1}%";
    t.quantity = "{1}";
    t.site_tagline = "quanto esquenta sob carga?";
    t.site_footer =
        "Resultados enviados pela ferramenta de linha de comando calorimon. Temperaturas em graus "
        "Celsius.";
    t.language_label = "Idioma";
    t.not_measured = "não medido";
    t.not_given = "não informado";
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
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} a {2}";
    t.unknown_cpu = "CPU desconhecida";
    t.unknown_gpu = "GPU desconhecida";
    t.result_title = "{1} sob carga de {2}";
    t.result_meta_test = "teste de {1}";
    t.first_invite =
        "Ninguém comparou isto ainda: execute o <code>calorimon</code> em outra máquina como esta, "
        "ou de novo depois de trocar a refrigeração, e esta página mostrará onde cada execução se "
        "situa.";
    t.not_ranked_heading = "Não classificado";
    t.not_ranked_intro =
        "Este resultado é guardado e mostrado aqui, mas fica de fora de todas as comparações, "
        "porque:";
    t.during_run = "Durante a execução";
    t.chart_caption =
        "Um ponto a cada {1} s; a faixa sombreada é o último minuto, o platô de onde vêm os "
        "números acima; os traços abaixo marcam o throttling.";
    t.legend_channel = "Canal";
    t.legend_min = "Mín.";
    t.legend_mean = "Média";
    t.legend_max = "Máx.";
    t.compare_title_results = "{1} comparada com outros resultados de {2}";
    t.compare_title_laptops = "{1} comparada com outros notebooks {2}";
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
    t.ranked_resistance = "resistência térmica {1}";
    t.ranked_rise = "elevação sobre o ambiente {1}";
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
    t.standing_few_one = "só 1 outra execução de {1} até agora: poucas demais para comparar";
    t.standing_few = "só {1} outras execuções de {2} até agora: poucas demais para comparar";
    t.standing_cooler = "mais fria que {1} de {2} execuções de {3} ({4})";
    t.sentence_no_temperature =
        "Nenhuma temperatura de {1} foi lida sob carga, por isso este resultado não pode ser "
        "comparado.";
    t.sentence_not_ranked = "{1} {2}: {3}.";
    t.sentence_unknown_model = "{1} {2}: não classificado, porque o modelo de {1} não é conhecido.";
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "não classificado, porque o resultado parece implausível";
    t.not_ranked_no_room = "não classificado, porque nenhuma temperatura ambiente foi informada";
    t.explain_no_room =
        "Uma temperatura sozinha diz tanto sobre o ambiente quanto sobre a refrigeração, por isso "
        "os resultados só são classificados pela elevação sobre o ambiente.";
    t.explain_implausible =
        "Leituras que não podem estar todas certas são guardadas, mas nunca classificadas.";
    t.explain_resistance =
        "°C/W é a elevação sobre o ambiente por watt consumido pelo componente: quanto menor, "
        "melhor, e ao contrário da temperatura bruta não depende nem do ambiente nem de quanta "
        "potência o componente recebeu.";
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
    t.board_resistance_note =
        "Execuções em regime estável com a potência da CPU conhecida: graus acima do ambiente por "
        "watt, quanto menor, melhor. Coolers com pelo menos {1} execuções assim.";
    t.board_rise = "Por elevação sobre o ambiente em regime estável";
    t.board_rise_note =
        "Execuções em regime estável: a temperatura da CPU no último minuto menos a do ambiente. "
        "Coolers com pelo menos {1} execuções assim.";
    t.board_single = "Leituras únicas";
    t.board_single_note =
        "Execuções sem registro (versões antigas da ferramenta): uma leitura no fim da carga menos "
        "a temperatura ambiente. Não comparáveis com as tabelas em regime estável acima.";
    t.board_no_rows = "Nenhum cooler tem ainda {1} execuções assim com esta CPU.";
    t.column_cooling = "Refrigeração";
    t.column_runs = "Execuções";
    t.column_median_resistance = "°C/W mediano";
    t.column_median_rise = "Elevação mediana";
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
    t.reason_cpu_idle_above_load = "temperatura da CPU em repouso acima da temperatura em carga";
    t.reason_gpu_idle_above_load = "temperatura da GPU em repouso acima da temperatura em carga";
    t.reason_ambient_above_cpu_idle = "temperatura ambiente acima da temperatura da CPU em repouso";
    t.reason_ambient_above_gpu_idle = "temperatura ambiente acima da temperatura da GPU em repouso";
    t.reason_ambient_outside = "temperatura ambiente fora da faixa de {1} a {2} °C";
    t.reason_no_room =
        "nenhuma temperatura ambiente foi informada, e sem ela duas máquinas não podem ser "
        "comparadas de forma justa";
    return t;
}

}  // namespace

constexpr PageTexts kPortuguesePages = portuguese();
static_assert(all_filled(kPortuguesePages), "every Portuguese page text is written");

}  // namespace calorimon::server
