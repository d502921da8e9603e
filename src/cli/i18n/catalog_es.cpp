// The Spanish catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Builds the Spanish text record at compile time and proves that no text in it is empty. The
// function starts from a value-initialised Messages, in which each view is empty, assigns one
// literal after another and returns the record by value into kSpanish. The static_assert then
// walks the field table through all_filled, so a key added to the key list without a line here
// stops the build. The views own nothing: they point at string literals, which live as long as the
// program. Each {} is an unnumbered slot for a value, so the count and order of slots must stay as
// they are.
constexpr Messages spanish() {
    Messages m{};
    // The words cpu, gpu and both are the values the user is told to type, so they stay
    // untranslated inside the Spanish sentence. The quoted slot shows the rejected input: with
    // cpux it reads 'cpux'.
    m.invalid_test_type = "Tipo de prueba inválido '{}'. Use: cpu, gpu o both";
    m.invalid_cooling_type =
        "Tipo de refrigeración inválido '{}'. Use: stock, air, aio, custom_loop, passive u other";
    m.detecting_hardware = "Detectando hardware...";
    m.laptop_detected = "Portátil detectado";
    m.unknown = "Desconocido";
    m.not_available = "No disponible";
    m.test_question = "¿Qué desea probar?";
    m.test_cpu_only = "Solo CPU";
    m.test_gpu_only = "Solo GPU";
    m.test_cpu_gpu = "CPU + GPU (recomendado)";
    // Four numbers match the three choices above plus test_debug_mode, whose text is set much
    // further down. A choice added to or taken from the menu means changing this list in each
    // catalog.
    m.test_choice_prompt = "Introduzca una opción (1/2/3/4)";
    m.duration_question = "¿Cuánto tiempo debe durar la prueba de estrés?";
    // One sentence is split over two fields: this half ends in "de" and the next field goes on
    // with "funcionar". Neither half carries a joining space or a line break, so they have to be
    // reworded as a pair.
    m.duration_advice_1 =
        "Recomendamos al menos 120 segundos para que los sistemas de refrigeración tengan tiempo "
        "de";
    m.duration_advice_2 =
        "funcionar a pleno rendimiento y ofrecer temperaturas sostenidas realistas.";
    // The leading space pads 60 to the width of the three-digit durations, so that " 60" and "120"
    // line up when the texts are printed under each other. Trimming it would shift this row one
    // column to the left.
    m.duration_60 = " 60 segundos  (rápido)";
    m.duration_120 = "120 segundos  (recomendado)";
    m.duration_180 = "180 segundos  (completo)";
    m.duration_300 = "300 segundos  (extendido)";
    m.duration_custom = "Personalizado";
    m.duration_choice_prompt = "Introduzca una opción (1-5)";
    m.duration_seconds_prompt = "Introduzca la duración en segundos:";
    // The minimum is written into the text, twice, instead of coming through a slot. If the limit
    // changes, both 30s have to be edited here and in the other catalogs, because the compile-time
    // check can't see a stale number.
    m.duration_minimum = "La duración mínima es de 30 segundos; se usarán 30s.";
    m.laptop_model_question = "¿Qué modelo de portátil tiene? (opcional)";
    m.laptop_model_examples = "p. ej. ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "Modelo de portátil (Intro para omitir):";
    m.cooling_question = "¿Qué tipo de refrigeración de CPU utiliza?";
    m.cooling_stock = "Disipador de serie";
    m.cooling_air = "Disipador de aire aftermarket";
    m.cooling_aio = "Refrigeración líquida AIO";
    m.cooling_custom_loop = "Circuito de agua custom";
    m.cooling_passive = "Pasivo / Sin ventilador";
    m.cooling_other = "Otro";
    m.cooling_skip = "Omitir";
    m.cooling_choice_prompt = "Introduzca una opción (1-6) o pulse Intro para omitir:";
    m.cooler_model_question = "¿Qué modelo de disipador tiene? (opcional)";
    m.cooler_model_examples = "p. ej. Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "Modelo de disipador (Intro para omitir):";
    m.ambient_question = "¿Cuál es la temperatura ambiente de la habitación? (opcional)";
    // The two examples stand for nearly the same room temperature: 72f is (72 - 32) * 5 / 9, about
    // 22.2 °C. They show that a bare number is Celsius and that the suffix selects Fahrenheit.
    m.ambient_hint = "Introduzca un número en °C o añada 'f' para Fahrenheit (p. ej. 22, 72f)";
    m.ambient_prompt = "Temperatura ambiente (Intro para omitir):";
    m.ambient_parse_failed = "No se pudo interpretar la temperatura; se omite.";
    m.phase_idle = "Reposo";
    m.phase_load = "Carga";
    // The first slot takes the name of what is stressed and the second the seconds, with the unit
    // already in the text. With CPU and 120 it reads "Ejecutando prueba de estrés CPU durante
    // 120s...".
    m.stress_running = "Ejecutando prueba de estrés {} durante {}s...";
    m.stress_stop_hint = "Pulse Ctrl+C para detenerla antes.";
    m.cpu_threads_spawned = "{} hilos de estrés CPU lanzados";
    m.gpu_stress_starting = "Iniciando estrés GPU (WebGPU en {})";
    m.gpu_unavailable_fallback = "WebGPU no disponible ({}), usando estrés FP en CPU";
    m.stress_complete = "¡Completado!";
    m.summary_title = "RESUMEN DE RESULTADOS";
    m.summary_cpu_idle = "CPU en reposo:";
    m.summary_cpu_load = "CPU en carga:";
    m.summary_gpu_idle = "GPU en reposo:";
    m.summary_gpu_load = "GPU en carga:";
    m.summary_cpu_max_usage = "Uso máx. de CPU:";
    m.summary_gpu_max_usage = "Uso máx. de GPU:";
    m.summary_cooling = "Refrigeración:";
    m.summary_laptop = "Portátil:";
    m.summary_cooler = "Disipador:";
    m.summary_ambient = "Temp. ambiente:";
    // A second set of names for the six cooling kinds, apart from the menu texts cooling_stock to
    // cooling_other. Stock, passive and other repeat the menu wording, while air, aio and custom
    // loop are shorter, so a change to one set does not reach the other.
    m.cooling_name_stock = "Disipador de serie";
    m.cooling_name_air = "Aftermarket aire";
    m.cooling_name_aio = "AIO líquido";
    m.cooling_name_custom_loop = "Circuito custom";
    m.cooling_name_passive = "Pasivo / Sin ventilador";
    m.cooling_name_other = "Otro";
    m.submitting = "Enviando resultados...";
    m.submitted = "¡Enviado! Véalo en:";
    m.production_unreachable = "API de producción inaccesible, probando con localhost...";
    m.submitted_local = "¡Enviado al servidor local! Véalo en:";
    m.submit_failed = "Error al enviar:";
    m.not_saved_online = "Los resultados se muestran arriba, pero no se guardaron en línea.";
    m.skipped_no_submit = "Envío omitido (opción --no-submit).";
    m.submission_rejected = "Envío rechazado:";
    m.done = "¡Listo!";
    m.window_closing = "La ventana se cerrará en 30 segundos. Pulse Ctrl+C para salir ahora.";
    m.closing_in = "Cerrando en {}s...";
    m.goodbye = "¡Adiós!";
    m.opening_browser = "Abriendo los resultados en su navegador...";
    m.test_debug_mode = "Modo depuración (solo diagnóstico, 30s)";
    // The line break and the two-space indent are part of the text, unlike in most fields here.
    // Dropping them would change the layout of the banner, not just its wording.
    m.debug_banner = "\n  ==================== MODO DEPURACIÓN ====================";
    m.debug_not_saved = "Los resultados NO se guardarán en la base de datos principal.";
    m.debug_troubleshooting =
        "  Esta es una ejecución de diagnóstico solo para resolver problemas.";
    m.debug_nvidia_smi_found = "nvidia-smi: ENCONTRADO";
    m.debug_nvidia_smi_missing =
        "nvidia-smi: NO ENCONTRADO (lectura de temperatura de GPU NVIDIA no disponible)";
    m.debug_method_failed = "Fallido/no disponible";
    m.debug_stress_starting = "Iniciando prueba de estrés de diagnóstico de 30 segundos...";
    m.debug_results_title =
        "RESULTADOS DEL DIAGNÓSTICO (no guardados en la base de datos principal)";
    m.debug_log_submitting = "Enviando registro de depuración...";
    m.debug_log_available = "Registro de depuración disponible en:";
    m.debug_log_failed = "Error al enviar el registro de depuración:";
    // Spanish writes decimals with a comma, and the example 22,5 in ambient_not_readable relies on
    // the same convention. Change the two together, or the program would show numbers in one form
    // and suggest another.
    m.decimal_separator = ",";
    m.tool_timed_out = "{} no respondió a tiempo y no se volverá a consultar en esta ejecución.";
    m.debug_log_skipped = "Envío del registro de depuración omitido (opción --no-submit).";
    m.answer_not_a_choice = "'{}' no es una de las opciones. Escriba su número o su nombre.";
    m.answer_default_used = "Ninguna respuesta válida; se usa el valor predeterminado.";
    m.duration_out_of_range = "'{}' no es una duración de {} a {} segundos.";
    m.ambient_not_readable = "'{}' no es una temperatura. Escriba p. ej. 22, 22,5, 22°C o 72F.";
    // Three slots in the order value, lower bound, upper bound. For a value of 70 and bounds of 0
    // and 50 it would read "70°C está fuera del rango aceptado de 0 a 50°C."
    m.ambient_out_of_range = "{}°C está fuera del rango aceptado de {} a {}°C.";
    m.lang_unknown = "Idioma desconocido '{}', se usa inglés.";
    m.stress_stopped = "Detenido antes de tiempo.";
    m.summary_stopped_early = "Detenido antes de tiempo tras {}s de {}s.";
    m.result_kept = "El resultado se guarda en {}";
    m.resend_hint = "Envíelo más tarde con: {}";
    m.result_not_kept = "No se pudo guardar el resultado: {}";
    m.resend_nothing = "No hay resultados guardados para enviar.";
    m.resend_sent = "{} enviado. Ver en:";
    m.resend_failed = "No se pudo enviar {}, sigue guardado:";
    m.resend_refused = "{} fue rechazado y se elimina:";
    m.open_link_yourself = "Abra el enlace de arriba en su navegador para ver el resultado.";
    m.power_needs_root =
        "La potencia de la CPU no se registra: este núcleo solo deja a root leer el contador de "
        "energía RAPL. Ejecute calorimon como root (sudo calorimon) para registrarla.";
    m.summary_cpu_plateau = "Meseta de CPU:";
    m.summary_gpu_plateau = "Meseta de GPU:";
    m.summary_steady = "Estado estable:";
    m.steady_reached = "alcanzado";
    m.steady_not_reached = "no alcanzado";
    m.steady_more_time =
        "no alcanzado, probablemente se necesitan unos {} segundos más (estimación)";
    m.summary_cpu_estimate = "Meseta de CPU (estimación):";
    m.steady_in_about = "estable en unos {} min";
    m.summary_steady_after = "Estable tras {} min {} s.";
    m.summary_still_rising = "Aún subiendo al agotarse los {} minutos.";
    m.summary_resistance_estimate = "Resistencia térmica (estimación):";
    m.summary_cpu_power = "Potencia de CPU:";
    m.summary_gpu_power = "Potencia de GPU:";
    m.summary_resistance = "Resistencia térmica:";
    m.summary_peak_clock = "Frecuencia máx. de CPU:";
    m.summary_cpu_throttle = "Eventos de limitación de CPU:";
    m.summary_gpu_throttle = "Limitación térmica de GPU:";
    m.summary_fan = "Ventilador (máx.):";
    m.preview_heading =
        "El documento que se enviaría, {} bytes (formateado aquí para leerlo; se envía compacto):";
    m.preview_question = "¿Enviar este documento? [s/N]:";
    // Accepted answers as a comma-separated list: s, si and sí. The unaccented form is there for
    // keyboards without the accent, and the first entry has to agree with the [s/N] shown in the
    // question. A space after a comma would become part of the list text.
    m.preview_yes_words = "s,si,sí";
    m.preview_not_sent = "No se envió nada.";
    m.delete_hint = "Para borrarlo, abre {} e introduce este código de borrado: {}";
    m.redirect_not_sent = "el servicio respondió con una redirección a {}: no se envió";
    return m;
}

}  // namespace

constexpr Messages kSpanish = spanish();
// The check looks only for empty texts. A missing or extra {} slot, or a text still in another
// language, passes it, so compare the slots with the other catalogs after an edit.
static_assert(all_filled(kSpanish), "every Spanish text is written");

}  // namespace calorimon
