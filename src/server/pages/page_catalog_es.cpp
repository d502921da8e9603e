// The pages' Spanish texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

constexpr PageTexts spanish() {
    PageTexts t{};
    t.language_name = "Español";
    t.decimal_mark = ",";
    t.percent = "{1} %";
    t.quantity = "{1}";
    t.site_tagline = "¿cuánto se calienta bajo carga?";
    t.site_footer =
        "Resultados enviados por la herramienta de línea de comandos calorimon. Temperaturas en "
        "grados Celsius.";
    t.language_label = "Idioma";
    t.not_measured = "no medido";
    t.not_given = "no indicado";
    t.cooling_stock = "disipador de serie";
    t.cooling_air = "disipador por aire";
    t.cooling_aio = "refrigeración líquida todo en uno";
    t.cooling_custom_loop = "circuito de agua personalizado";
    t.cooling_passive = "pasiva (sin ventilador)";
    t.cooling_other = "otra refrigeración";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU y GPU";
    t.duration_seconds = "{1} s";
    t.duration_minutes = "{1} min";
    t.duration_hours = "{1} h";
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} a {2}";
    t.unknown_cpu = "CPU desconocida";
    t.unknown_gpu = "GPU desconocida";
    t.result_title = "{1} bajo carga de {2}";
    t.result_meta_test = "prueba de {1}";
    t.first_invite =
        "Nadie ha comparado esto todavía: ejecute <code>calorimon</code> en otra máquina como "
        "esta, o de nuevo tras cambiar la refrigeración, y esta página mostrará dónde queda cada "
        "ejecución.";
    t.not_ranked_heading = "Sin clasificar";
    t.not_ranked_intro =
        "Este resultado se conserva y se muestra aquí, pero queda fuera de toda comparación, "
        "porque:";
    t.during_run = "Durante la ejecución";
    t.chart_caption =
        "Un punto cada {1} s; la franja sombreada es el último minuto, la meseta de la que se "
        "toman las cifras de arriba; las marcas de abajo señalan la limitación térmica.";
    t.legend_channel = "Canal";
    t.legend_min = "Mín.";
    t.legend_mean = "Media";
    t.legend_max = "Máx.";
    t.compare_title_results = "{1} comparada con otros resultados de {2}";
    t.compare_title_laptops = "{1} comparada con otros portátiles {2}";
    t.compare_note =
        "Pruebas de {1} plausibles del mismo {2}, {3}, con temperatura ambiente; este resultado no "
        "se cuenta entre los demás.";
    t.same_laptop_model = "modelo de portátil";
    t.same_part_model = "modelo de {1}";
    t.cohort_all = "Toda refrigeración";
    t.cohort_same_cooling = "Misma refrigeración: {1}";
    t.other_results = "{1} resultados más";
    t.confidence_few = "demasiado pocos para comparar";
    t.confidence_rough = "aproximado";
    t.confidence_solid = "sólido";
    t.ranked_resistance = "resistencia térmica {1}";
    t.ranked_rise = "aumento sobre el ambiente {1}";
    t.standing_sentence =
        "Este resultado ({1}): más frío que el <strong>{2}</strong> de {3} resultados.";
    t.too_few_yet =
        "Todavía hay muy pocos resultados para comparar: vuelva cuando más personas con este "
        "hardware hayan ejecutado calorimon.";
    t.histogram_resistance = "Resistencias térmicas de este grupo, intervalos de {1} °C/W";
    t.histogram_rise = "Aumentos sobre la temperatura ambiente de este grupo, intervalos de {1} °C";
    t.histogram_aria = "{1}, este resultado marcado";
    t.histogram_caption = "{1}; la línea marca este resultado.";
    t.runs_heading = "Ejecuciones de esta máquina";
    t.runs_note =
        "Cada ejecución de la misma prueba frente a la anterior: un aumento menor sobre el "
        "ambiente significa un funcionamiento más fresco.";
    t.column_date = "Fecha";
    t.column_test = "Prueba";
    t.column_cooler = "Disipador";
    t.column_room = "Ambiente";
    t.column_plateau = "Meseta";
    t.column_rise = "Aumento";
    t.column_change = "Cambio";
    t.this_run = "{1} (esta ejecución)";
    t.change_first = "primera";
    t.temperatures_heading = "Temperaturas";
    t.column_idle = "En reposo";
    t.column_load = "En carga";
    t.column_rise_idle = "Aumento sobre el reposo";
    t.column_rise_room = "Aumento sobre el ambiente";
    t.column_peak_usage = "Uso máximo";
    t.machine_heading = "Máquina";
    t.fact_cpu_cores = "Núcleos de CPU";
    t.fact_video_memory = "Memoria de vídeo";
    t.fact_os = "Sistema operativo";
    t.fact_device = "Dispositivo";
    t.fact_laptop_model = "Modelo de portátil";
    t.fact_cooling = "Refrigeración";
    t.fact_cooler_model = "Modelo de disipador";
    t.fact_room = "Temperatura ambiente";
    t.fact_cpu_sensor = "Sensor de CPU";
    t.fact_gpu_sensor = "Sensor de GPU";
    t.reading_at_steady = "en estado estable";
    t.reading_at_unsteady = "aún calentándose";
    t.reading_at_single = "al final de la carga";
    t.reading_at_board = "en un sensor de la placa base";
    t.reading_steady = "ejecuciones en estado estable (la temperatura se había estabilizado)";
    t.reading_unsteady = "ejecuciones cuya temperatura aún subía al final";
    t.reading_single = "lecturas únicas al final de la carga (sin registro)";
    t.reading_board = "lecturas de un sensor de la placa base, no del componente";
    t.figure_reading = "{1} {2}";
    t.rise_over_room = "{1} sobre un ambiente de {2}";
    t.figure_resistance = "{1} °C/W {2} ({3} a {4})";
    t.standing_first = "la primera ejecución de {1} de este tipo aquí";
    t.standing_few_one = "solo 1 ejecución más de {1} hasta ahora: demasiado pocas para comparar";
    t.standing_few = "solo {1} ejecuciones más de {2} hasta ahora: demasiado pocas para comparar";
    t.standing_cooler = "más fría que el {1} de {2} ejecuciones de {3} ({4})";
    t.sentence_no_temperature =
        "No se leyó ninguna temperatura de {1} bajo carga, así que este resultado no se puede "
        "comparar.";
    t.sentence_not_ranked = "{1} {2}: {3}.";
    t.sentence_unknown_model = "{1} {2}: sin clasificar, porque se desconoce el modelo de {1}.";
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "sin clasificar, porque el resultado parece inverosímil";
    t.not_ranked_no_room = "sin clasificar, porque no se indicó la temperatura ambiente";
    t.explain_no_room =
        "Una temperatura por sí sola dice tanto de la habitación como de la refrigeración, así que "
        "los resultados solo se clasifican por su aumento sobre el ambiente.";
    t.explain_implausible =
        "Las lecturas que no pueden ser todas correctas se conservan, pero nunca se clasifican.";
    t.explain_resistance =
        "Los °C/W son el aumento sobre el ambiente por cada vatio que consumió el componente: "
        "cuanto más bajo, mejor, y a diferencia de la temperatura bruta no dependen ni de la "
        "habitación ni de cuánta potencia recibió el componente.";
    t.explain_rise =
        "El aumento sobre el ambiente es la temperatura del componente menos la de la habitación: "
        "a diferencia de la temperatura bruta, no favorece una habitación fría ni castiga una "
        "cálida.";
    t.chart_temperature = "Temperatura";
    t.chart_power = "Potencia";
    t.chart_cpu_clock = "Frecuencia de CPU";
    t.chart_cpu_temperature = "Temperatura de CPU";
    t.chart_gpu_temperature = "Temperatura de GPU";
    t.chart_cpu_power = "Potencia del paquete de CPU";
    t.chart_gpu_power = "Potencia de GPU";
    t.chart_plateau = "meseta";
    t.chart_throttle = "limitación";
    t.chart_cpu_throttle = "Eventos de limitación de CPU";
    t.chart_gpu_throttled = "GPU limitada";
    t.chart_share_of_time = "{1} del tiempo";
    t.chart_aria = "Registro de carga durante {1}: {2}; los últimos 60 s sombreados como meseta";
    t.coolers_title = "Disipadores para {1}";
    t.coolers_description =
        "Cuánto deja cada disipador que el {1} suba por encima de la temperatura ambiente bajo "
        "carga, por resistencia térmica y por aumento.";
    t.coolers_note =
        "Qué tan bien mantiene cada disipador esta CPU cerca de la temperatura ambiente bajo "
        "carga, según pruebas plausibles de CPU y de CPU y GPU en equipos de sobremesa que indican "
        "la temperatura ambiente. El más fresco primero.";
    t.board_resistance = "Por resistencia térmica";
    t.board_resistance_note =
        "Ejecuciones en estado estable con la potencia de la CPU conocida: grados sobre el "
        "ambiente por vatio, cuanto más bajo, mejor. Disipadores con al menos {1} ejecuciones así.";
    t.board_rise = "Por aumento sobre el ambiente en estado estable";
    t.board_rise_note =
        "Ejecuciones en estado estable: la temperatura de la CPU durante el último minuto menos la "
        "de la habitación. Disipadores con al menos {1} ejecuciones así.";
    t.board_single = "Lecturas únicas";
    t.board_single_note =
        "Ejecuciones sin registro (versiones antiguas de la herramienta): una lectura al final de "
        "la carga menos la temperatura ambiente. No comparables con las tablas en estado estable "
        "de arriba.";
    t.board_no_rows = "Ningún disipador tiene todavía {1} ejecuciones así con esta CPU.";
    t.column_cooling = "Refrigeración";
    t.column_runs = "Ejecuciones";
    t.column_median_resistance = "°C/W mediano";
    t.column_median_rise = "Aumento mediano";
    t.column_spread = "Dispersión (IQR)";
    t.column_other_rise = "Aumento mediano (ejecuciones)";
    t.column_other_resistance = "°C/W mediano (ejecuciones)";
    t.debug_title = "Registro de diagnóstico";
    t.debug_meta =
        "Subido por calorimon {1} tras una ejecución de diagnóstico (<code>--test debug</code>)";
    t.debug_description =
        "Lo que la herramienta calorimon vio de los sensores y la carga de una máquina, tal como "
        "lo envió.";
    t.not_found = "No encontrado";
    t.no_result = "Ningún resultado tiene este identificador.";
    t.no_debug_log = "Ningún registro de diagnóstico tiene este identificador.";
    t.not_a_cpu = "Esta no es la dirección de un modelo de CPU.";
    t.busy_heading = "Ocupado";
    t.busy_message = "El servicio está ocupado ahora mismo; inténtelo de nuevo en un momento.";
    t.unavailable_heading = "Inténtelo de nuevo en breve";
    t.unavailable_message =
        "No se puede acceder a la base de datos de resultados ahora mismo; inténtelo de nuevo en "
        "unos segundos.";
    t.failed_heading = "Algo salió mal";
    t.failed_message =
        "Esta página no se puede generar ahora mismo; el fallo es nuestro y ha quedado registrado.";
    t.reason_cpu_idle_above_load = "temperatura de la CPU en reposo superior a la de carga";
    t.reason_gpu_idle_above_load = "temperatura de la GPU en reposo superior a la de carga";
    t.reason_ambient_above_cpu_idle = "temperatura ambiente superior a la de la CPU en reposo";
    t.reason_ambient_above_gpu_idle = "temperatura ambiente superior a la de la GPU en reposo";
    t.reason_ambient_outside = "temperatura ambiente fuera del rango de {1} a {2} °C";
    t.reason_no_room =
        "no se indicó la temperatura ambiente, y sin ella no se pueden comparar dos máquinas de "
        "forma justa";
    return t;
}

}  // namespace

constexpr PageTexts kSpanishPages = spanish();
static_assert(all_filled(kSpanishPages), "every Spanish page text is written");

}  // namespace calorimon::server
