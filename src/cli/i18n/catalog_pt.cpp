// The Portuguese catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Assembles the Portuguese text record at compile time and hands it to kPortuguese. The local
// Messages starts with empty views and receives one literal per key; a key that is left out stays
// empty, which all_filled finds when it goes through the field table, so the mistake appears as a
// build error and not as a blank line on screen. Assigning a field twice is not caught, and the
// later literal wins. The texts refer to static literals, so copies of the record stay valid.
// Slots marked {} carry no number or name and therefore rely on the order of the values.
constexpr Messages portuguese() {
    Messages m{};
    m.invalid_test_type = "Tipo de teste inválido '{}'. Use: cpu, gpu ou both";
    m.invalid_cooling_type =
        "Tipo de refrigeração inválido '{}'. Use: stock, air, aio, custom_loop, passive ou other";
    m.detecting_hardware = "Detectando hardware...";
    m.laptop_detected = "Notebook detectado";
    m.unknown = "Desconhecido";
    m.not_available = "Não disponível";
    m.test_question = "O que você deseja testar?";
    m.test_cpu_only = "Apenas CPU";
    m.test_gpu_only = "Apenas GPU";
    m.test_cpu_gpu = "CPU + GPU (recomendado)";
    // The numbers are written out one by one, unlike the ranges in the duration and cooling
    // prompts. They stand for CPU, GPU, both together and the debug mode.
    m.test_choice_prompt = "Digite sua escolha (1/2/3/4)";
    m.duration_question = "Por quanto tempo o teste de estresse deve rodar?";
    // The sentence breaks after "de" and resumes with "atuar" in duration_advice_2. Each half is a
    // separate field, so a translation that needs more room can move words across the break but
    // must leave both fields non-empty.
    m.duration_advice_1 =
        "Recomendamos pelo menos 120 segundos para que os sistemas de refrigeração tenham tempo de";
    m.duration_advice_2 = "atuar plenamente e fornecer temperaturas sustentadas realistas.";
    // All four presets use two spaces before the bracketed remark, and this one also has a leading
    // space because 60 has one digit less than 120. Together they keep both columns straight.
    m.duration_60 = " 60 segundos  (rápido)";
    m.duration_120 = "120 segundos  (recomendado)";
    m.duration_180 = "180 segundos  (completo)";
    m.duration_300 = "300 segundos  (estendido)";
    m.duration_custom = "Personalizado";
    m.duration_choice_prompt = "Digite sua escolha (1-5)";
    m.duration_seconds_prompt = "Digite a duração em segundos:";
    // Tells the user that a shorter duration is replaced by 30 seconds. The number appears twice
    // as plain text, so it has to follow the real limit by hand.
    m.duration_minimum = "A duração mínima é de 30 segundos; usando 30s.";
    m.laptop_model_question = "Qual é o modelo do seu notebook? (opcional)";
    m.laptop_model_examples = "ex.: ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "Modelo do notebook (Enter para pular):";
    m.cooling_question = "Que tipo de refrigeração de CPU você usa?";
    m.cooling_stock = "Cooler de fábrica";
    m.cooling_air = "Cooler de ar aftermarket";
    m.cooling_aio = "Refrigeração líquida AIO";
    m.cooling_custom_loop = "Circuito de água custom";
    m.cooling_passive = "Passivo / Sem ventilador";
    m.cooling_other = "Outro";
    m.cooling_skip = "Pular";
    m.cooling_choice_prompt = "Digite sua escolha (1-6) ou Enter para pular:";
    m.cooler_model_question = "Qual é o modelo do seu cooler? (opcional)";
    m.cooler_model_examples = "ex.: Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "Modelo do cooler (Enter para pular):";
    m.ambient_question = "Qual é a temperatura ambiente do local? (opcional)";
    // The letter f is quoted because it is typed as it stands, whatever the language. The sample
    // 72f comes to about 22.2 °C, close to the plain 22 before it.
    m.ambient_hint = "Digite um número em °C ou adicione 'f' para Fahrenheit (ex.: 22, 72f)";
    m.ambient_prompt = "Temperatura ambiente (Enter para pular):";
    m.ambient_parse_failed = "Não foi possível interpretar a temperatura; ignorando.";
    m.phase_idle = "Repouso";
    m.phase_load = "Carga";
    m.stress_running = "Executando teste de estresse {} por {}s...";
    m.stress_stop_hint = "Pressione Ctrl+C para parar antes.";
    m.cpu_threads_spawned = "{} threads de estresse CPU iniciados";
    m.gpu_stress_starting = "Iniciando estresse GPU (WebGPU em {})";
    // FP and WebGPU are technical names and stay as they are. The text reports a change of method,
    // from GPU work to floating-point work on the CPU, so the part after the comma should not be
    // dropped when shortening it.
    m.gpu_unavailable_fallback = "WebGPU não disponível ({}), usando estresse FP em CPU";
    m.stress_complete = "Concluído!";
    m.summary_title = "RESUMO DOS RESULTADOS";
    m.summary_cpu_idle = "CPU em repouso:";
    m.summary_cpu_load = "CPU em carga:";
    m.summary_gpu_idle = "GPU em repouso:";
    m.summary_gpu_load = "GPU em carga:";
    m.summary_cpu_max_usage = "Uso máx. da CPU:";
    m.summary_gpu_max_usage = "Uso máx. da GPU:";
    m.summary_cooling = "Refrigeração:";
    m.summary_laptop = "Notebook:";
    m.summary_cooler = "Cooler:";
    m.summary_ambient = "Temp. ambiente:";
    // These six names can differ from the menu texts above: the menu says "Cooler de ar
    // aftermarket", this set "Aftermarket ar". Edit both sets when a term changes, since neither
    // is derived from the other.
    m.cooling_name_stock = "Cooler de fábrica";
    m.cooling_name_air = "Aftermarket ar";
    m.cooling_name_aio = "AIO líquido";
    m.cooling_name_custom_loop = "Circuito custom";
    m.cooling_name_passive = "Passivo / Sem ventilador";
    m.cooling_name_other = "Outro";
    m.submitting = "Enviando resultados...";
    m.submitted = "Enviado! Veja em:";
    m.production_unreachable = "API de produção inacessível, tentando localhost...";
    m.submitted_local = "Enviado ao servidor local! Veja em:";
    m.submit_failed = "Falha ao enviar:";
    m.not_saved_online = "Os resultados foram exibidos acima, mas não foram salvos online.";
    m.skipped_no_submit = "Envio ignorado (opção --no-submit).";
    m.submission_rejected = "Envio rejeitado:";
    m.done = "Pronto!";
    m.window_closing = "A janela será fechada em 30 segundos. Pressione Ctrl+C para sair agora.";
    m.closing_in = "Fechando em {}s...";
    m.goodbye = "Até logo!";
    m.opening_browser = "Abrindo os resultados no seu navegador...";
    m.test_debug_mode = "Modo depuração (somente diagnóstico, 30s)";
    m.debug_banner = "\n  ==================== MODO DEPURAÇÃO ====================";
    m.debug_not_saved = "Os resultados NÃO serão salvos no banco de dados principal.";
    // The two leading spaces are an indent stored in the text itself, matching the one in
    // debug_banner. Other messages, such as debug_not_saved, hold no indent of their own.
    m.debug_troubleshooting =
        "  Esta é uma execução de diagnóstico apenas para solução de problemas.";
    m.debug_nvidia_smi_found = "nvidia-smi: ENCONTRADO";
    m.debug_nvidia_smi_missing =
        "nvidia-smi: NÃO ENCONTRADO (leitura de temperatura da GPU NVIDIA indisponível)";
    m.debug_method_failed = "Falhou/indisponível";
    m.debug_stress_starting = "Iniciando teste de estresse de diagnóstico de 30 segundos...";
    m.debug_results_title = "RESULTADOS DO DIAGNÓSTICO (não salvos no banco de dados principal)";
    m.debug_log_submitting = "Enviando log de depuração...";
    m.debug_log_available = "Log de depuração disponível em:";
    m.debug_log_failed = "Falha ao enviar o log de depuração:";
    // The comma makes a reading of 22.5 appear as 22,5. The value must not be empty, because
    // all_filled treats the separator like any other text.
    m.decimal_separator = ",";
    m.tool_timed_out = "{} não respondeu a tempo e não será mais consultado nesta execução.";
    m.debug_log_skipped = "Envio do log de depuração ignorado (opção --no-submit).";
    m.answer_not_a_choice = "'{}' não é uma das opções. Digite o número ou o nome.";
    m.answer_default_used = "Nenhuma resposta utilizável; usando o padrão.";
    // The input is quoted and the two bounds follow, lower first. Typing 5 where 30 to 600 is
    // accepted would give "'5' não é uma duração de 30 a 600 segundos."
    m.duration_out_of_range = "'{}' não é uma duração de {} a {} segundos.";
    m.ambient_not_readable = "'{}' não é uma temperatura. Digite p. ex. 22, 22,5, 22°C ou 72F.";
    m.ambient_out_of_range = "{}°C está fora da faixa aceita de {} a {}°C.";
    m.lang_unknown = "Idioma desconhecido '{}', usando inglês.";
    m.stress_stopped = "Interrompido antes do fim.";
    m.summary_stopped_early = "Interrompido após {}s de {}s.";
    m.result_kept = "O resultado foi guardado em {}";
    m.resend_hint = "Envie-o mais tarde com: {}";
    m.result_not_kept = "Não foi possível guardar o resultado: {}";
    m.resend_nothing = "Nenhum resultado guardado para enviar.";
    m.resend_sent = "{} enviado. Veja em:";
    m.resend_failed = "Não foi possível enviar {}, ele continua guardado:";
    // Unlike resend_failed, this text announces that the stored result goes away, because the
    // refusal is final. Keep the two meanings apart when rewording, since the user decides from
    // them whether another attempt is possible.
    m.resend_refused = "{} foi recusado e será removido:";
    m.open_link_yourself = "Abra o link acima no seu navegador para ver o resultado.";
    // Two literals are joined here, and the space after "energia" keeps it apart from RAPL. The
    // command sudo calorimon is meant to be typed as shown and must not be translated.
    m.power_needs_root =
        "A potência da CPU não é registada: este kernel só deixa o root ler o contador de energia "
        "RAPL. Execute o calorimon como root (sudo calorimon) para a registar.";
    m.summary_cpu_plateau = "Patamar da CPU:";
    m.summary_gpu_plateau = "Patamar da GPU:";
    m.summary_steady = "Estado estável:";
    m.steady_reached = "atingido";
    m.steady_not_reached = "não atingido";
    m.steady_more_time =
        "não atingido, provavelmente são precisos mais cerca de {} segundos (estimativa)";
    m.summary_cpu_estimate = "Patamar da CPU (estimativa):";
    // This text counts in minutes, while steady_more_time above counts in seconds. A value passed
    // to the wrong one would be off by a factor of 60: 120 seconds is 2 min here.
    m.steady_in_about = "estável em cerca de {} min";
    m.summary_steady_after = "Estável após {} min {} s.";
    m.summary_still_rising = "Ainda a subir quando os {} minutos acabaram.";
    m.summary_resistance_estimate = "Resistência térmica (estimativa):";
    m.summary_cpu_power = "Potência da CPU:";
    m.summary_gpu_power = "Potência da GPU:";
    m.summary_resistance = "Resistência térmica:";
    m.summary_peak_clock = "Frequência máx. da CPU:";
    m.summary_cpu_throttle = "Eventos de limitação da CPU:";
    m.summary_gpu_throttle = "Limitação térmica da GPU:";
    m.summary_fan = "Ventoinha (máx.):";
    // The count in the slot is in bytes, not characters. In UTF-8 an accented letter such as ã
    // takes two bytes, so the figure can exceed the number of characters seen.
    m.preview_heading =
        "O documento que seria enviado, {} bytes (formatado aqui para leitura; é enviado "
        "compacto):";
    m.preview_question = "Enviar este documento? [s/N]:";
    // Holds s and sim with no space around the comma. The first entry is the letter shown in
    // [s/N], where the capital N marks refusal as the usual default.
    m.preview_yes_words = "s,sim";
    m.preview_not_sent = "Nada foi enviado.";
    // The address to open comes first and the deletion code last, where it is easy to copy. A new
    // wording has to keep this order, as the slots are not numbered.
    m.delete_hint = "Para apagá-lo, abra {} e digite este código de exclusão: {}";
    m.redirect_not_sent = "o serviço respondeu com um redirecionamento para {}: não enviado";
    return m;
}

}  // namespace

constexpr Messages kPortuguese = portuguese();
// The test runs in the compiler, so it costs nothing at run time. It fails for the first empty
// field without naming it; compare the assignments with the key list to find the missing one.
static_assert(all_filled(kPortuguese), "every Portuguese text is written");

}  // namespace calorimon
