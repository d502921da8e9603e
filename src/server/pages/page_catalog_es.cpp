// The pages' Spanish texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Builds, at compile time, the table of Spanish wording for the pages. The function starts from an
// empty PageTexts, gives its fields their texts and returns the table by value; kSpanishPages
// keeps the result, and a static_assert stops the build while a text is still unwritten. Many
// texts hold numbered slots, {1} to {4}, for values known only when a page is made. A number
// stands for one value and not for a position, so a sentence may place its slots in whatever order
// Spanish needs. Some texts are fragments that fit into another text's slot, hence their small
// initials and missing full stops. No assignment reads another field, so their order is free.
constexpr PageTexts spanish() {
    // The braces give each field a defined starting value. A constant expression may not read an
    // uninitialised field, so the check at the end could not otherwise look at a text that was
    // left out.
    PageTexts t{};
    t.language_name = "Español";
    // Spanish writes the decimal comma: a reading of 12.5 appears as 12,5.
    t.decimal_mark = ",";
    // Spanish sets a space before the sign, so 80 becomes "80 %" and not "80%".
    t.percent = "{1} %";
    // A bare slot hands its value on unchanged. It still has to be written out, because an empty
    // text would count as missing.
    t.quantity = "{1}";
    t.client_name = "{1}";
    t.site_tagline = "¿cuánto se calienta bajo carga?";
    // The compiler joins neighbouring literals with nothing between them, so each broken line
    // keeps its last space inside the quotes. Without it, "Temperaturas en" and "grados" would run
    // together.
    t.site_footer =
        "Resultados enviados por la herramienta de línea de comandos calorimon. Temperaturas en "
        "grados Celsius.";
    t.site_open_data =
        "Todos los resultados son datos abiertos, de dominio público (CC0 1.0): descarga y "
        "licencia.";
    t.language_label = "Idioma";
    t.not_measured = "no medido";
    t.not_given = "no indicado";
    // The cooling names start small because they follow other words, as in cohort_same_cooling,
    // which then reads "Misma refrigeración: disipador por aire".
    t.cooling_stock = "disipador de serie";
    t.cooling_air = "disipador por aire";
    t.cooling_aio = "refrigeración líquida todo en uno";
    t.cooling_custom_loop = "circuito de agua personalizado";
    // Feminine, to agree with "refrigeración", the noun it describes.
    t.cooling_passive = "pasiva (sin ventilador)";
    t.cooling_other = "otra refrigeración";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    // Has to read well after "de": result_meta_test turns it into "prueba de CPU y GPU".
    t.test_both = "CPU y GPU";
    t.duration_seconds = "{1} s";
    t.duration_minutes = "{1} min";
    t.duration_hours = "{1} h";
    // Takes hours and the minutes left over, not the total: a run of 90 minutes needs 1 and 30 to
    // read "1 h 30 min".
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} a {2}";
    t.unknown_cpu = "CPU desconocida";
    t.unknown_gpu = "GPU desconocida";
    t.result_title = "{1} bajo carga de {2}";
    t.result_meta_test = "prueba de {1}";
    // Carries a code tag, so it shows properly only where the text goes into the page as HTML,
    // without escaping.
    t.first_invite =
        "Nadie ha comparado esto todavía: ejecute <code>calorimon</code> en otra máquina como "
        "esta, o de nuevo tras cambiar la refrigeración, y esta página mostrará dónde queda cada "
        "ejecución.";
    t.not_ranked_heading = "Sin clasificar";
    // Ends in a colon because the reasons come after it. The reason texts further down are worded
    // as items for such a list, with a small initial and no full stop.
    t.not_ranked_intro =
        "Este resultado se conserva y se muestra aquí, pero queda fuera de toda comparación, "
        "porque:";
    t.during_run = "Durante la ejecución";
    // The plateau's length is written out here as the last minute, and again in chart_aria and
    // board_rise_note; all three must change together if that window does. "Arriba" and "abajo"
    // also tie the caption to the layout, with the figures above the chart and the throttling
    // marks below the curve.
    t.chart_caption =
        "Un punto cada {1} s; la franja sombreada es el último minuto, la meseta de la que se "
        "toman las cifras de arriba; las marcas de abajo señalan la limitación térmica.";
    t.legend_channel = "Canal";
    t.legend_min = "Mín.";
    t.legend_mean = "Media";
    t.legend_max = "Máx.";
    t.compare_title_results = "{1} comparada con otros resultados de {2}";
    t.compare_title_laptops = "{1} comparada con otros portátiles {2}";
    // "Mismo" is masculine, so {2} needs a masculine noun. The two texts that follow supply
    // "modelo", giving for example "del mismo modelo de CPU".
    t.compare_note =
        "Pruebas de {1} plausibles del mismo {2}, {3}, con temperatura ambiente; este resultado no "
        "se cuenta entre los demás.";
    t.same_laptop_model = "modelo de portátil";
    // Has a slot of its own, which must be filled with the part before the result goes into
    // compare_note.
    t.same_part_model = "modelo de {1}";
    t.cohort_all = "Toda refrigeración";
    t.cohort_same_cooling = "Misma refrigeración: {1}";
    t.other_results = "{1} resultados más";
    t.confidence_few = "demasiado pocos para comparar";
    t.confidence_rough = "aproximado";
    t.confidence_solid = "sólido";
    t.ranked_resistance = "resistencia térmica {1}";
    t.ranked_rise = "aumento sobre el ambiente {1}";
    // {2} is a share that already has its percent sign, since the article "el" stands before it:
    // cooler than 32 of 40 results reads "más frío que el 80 % de 40 resultados". The strong tag
    // needs output as HTML.
    t.standing_sentence =
        "Este resultado ({1}): más frío que el <strong>{2}</strong> de {3} resultados.";
    t.too_few_yet =
        "Todavía hay muy pocos resultados para comparar: vuelva cuando más personas con este "
        "hardware hayan ejecutado calorimon.";
    // {1} is the width of one bar and not a resistance. The finished title can then serve as {1}
    // in histogram_aria and histogram_caption.
    t.histogram_resistance = "Resistencias térmicas de este grupo, intervalos de {1} °C/W";
    t.histogram_rise = "Aumentos sobre la temperatura ambiente de este grupo, intervalos de {1} °C";
    t.histogram_aria = "{1}, este resultado marcado";
    t.histogram_caption = "{1}; la línea marca este resultado.";
    t.runs_heading = "Ejecuciones de esta máquina";
    // Explains the sign of the change column: a rise of 45 °C after one of 48 °C is a change of
    // -3, which means the machine ran cooler.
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
    // Stands in the change column for a run that has no earlier one to be measured against.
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
    // A statement to users of what the tool does and does not send. It must be kept in step with
    // the data actually sent, in both of its lists.
    t.sent_note =
        "Se envía: modelos del hardware, sistema operativo, refrigeración, temperaturas, registro "
        "de la carga y versión de la herramienta. No se envía: nombre del equipo, nombre de "
        "usuario, números de serie ni direcciones. El identificador de sesión es un hash y nunca "
        "se muestra.";
    // These four forms follow a figure, as in figure_reading: "71 °C en estado estable". The four
    // after them name whole groups of runs instead, so the two sets cannot be exchanged.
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
    // Four slots: the resistance, a remark on it, and the two ends of a range. The unit is written
    // here, so {1} is a bare number.
    t.figure_resistance = "{1} °C/W {2} ({3} a {4})";
    t.standing_first = "la primera ejecución de {1} de este tipo aquí";
    // The slots shift between this text and the next. Here the count is the written "1" and {1} is
    // the part; in standing_few {1} is the count and {2} the part. Passing the same arguments to
    // both would print a wrong sentence.
    t.standing_few_one = "solo 1 ejecución más de {1} hasta ahora: demasiado pocas para comparar";
    t.standing_few = "solo {1} ejecuciones más de {2} hasta ahora: demasiado pocas para comparar";
    // Feminine "fría" agrees with "ejecución", whereas standing_sentence speaks of a "resultado"
    // and uses "frío".
    t.standing_cooler = "más fría que el {1} de {2} ejecuciones de {3} ({4})";
    t.sentence_no_temperature =
        "No se leyó ninguna temperatura de {1} bajo carga, así que este resultado no se puede "
        "comparar.";
    // Supplies the final full stop itself, so the fragment put into {3}, such as
    // not_ranked_no_room, must not bring one.
    t.sentence_not_ranked = "{1} {2}: {3}.";
    // Uses {1} twice, for the part at the start and again in "el modelo de {1}", so both places
    // have to receive the same value.
    t.sentence_unknown_model = "{1} {2}: sin clasificar, porque se desconoce el modelo de {1}.";
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "sin clasificar, porque el resultado parece inverosímil";
    t.not_ranked_no_room = "sin clasificar, porque no se indicó la temperatura ambiente";
    t.explain_no_room =
        "Una temperatura por sí sola dice tanto de la habitación como de la refrigeración, así que "
        "los resultados solo se clasifican por su aumento sobre el ambiente.";
    t.explain_implausible =
        "Las lecturas que no pueden ser todas correctas se conservan, pero nunca se clasifican.";
    // Degrees above the room divided by watts drawn: a part at 70 °C in a room at 22 °C rises 48
    // °C, and at 120 W that gives 0.4 °C/W.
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
    // Expects a finished percentage, sign included: "5 % del tiempo".
    t.chart_share_of_time = "{1} del tiempo";
    // The 60 s are fixed in the wording, unlike the run's length in {1}; they are the same last
    // minute that chart_caption names.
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
    // {1} is the smallest number of runs that earns a cooler a place. board_no_rows states the
    // same minimum, so both should be given the same number.
    t.board_resistance_note =
        "Ejecuciones en estado estable con la potencia de la CPU conocida: grados sobre el "
        "ambiente por vatio, cuanto más bajo, mejor. Disipadores con al menos {1} ejecuciones así.";
    t.board_rise = "Por aumento sobre el ambiente en estado estable";
    t.board_rise_note =
        "Ejecuciones en estado estable: la temperatura de la CPU durante el último minuto menos la "
        "de la habitación. Disipadores con al menos {1} ejecuciones así.";
    t.board_single = "Lecturas únicas";
    // Points to the steady-state tables as being above, so the table of single readings has to
    // come after them on the page.
    t.board_single_note =
        "Ejecuciones sin registro (versiones antiguas de la herramienta): una lectura al final de "
        "la carga menos la temperatura ambiente. No comparables con las tablas en estado estable "
        "de arriba.";
    t.board_no_rows = "Ningún disipador tiene todavía {1} ejecuciones así con esta CPU.";
    // {1} is how many coolers are listed and {2} how many there are in all; the sentence makes
    // sense only when the list was cut short.
    t.board_shown = "Se muestran los {1} disipadores con la mediana más baja de {2}.";
    t.column_cooling = "Refrigeración";
    t.column_runs = "Ejecuciones";
    t.column_median_resistance = "°C/W mediano";
    t.column_median_rise = "Aumento mediano";
    t.column_spread = "Dispersión (IQR)";
    t.column_other_rise = "Aumento mediano (ejecuciones)";
    t.column_other_resistance = "°C/W mediano (ejecuciones)";
    t.debug_title = "Registro de diagnóstico";
    // Quotes the tool's option word for word inside a code tag, so it follows the tool's command
    // line and needs output as HTML.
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
    // Speaks of the results database being out of reach, while busy_message speaks of a service
    // with too much to do; the two are not interchangeable.
    t.unavailable_message =
        "No se puede acceder a la base de datos de resultados ahora mismo; inténtelo de nuevo en "
        "unos segundos.";
    t.failed_heading = "Algo salió mal";
    // Tells the reader that the failure has been logged, so it belongs only where that has really
    // been done.
    t.failed_message =
        "Esta página no se puede generar ahora mismo; el fallo es nuestro y ha quedado registrado.";
    t.reason_cpu_idle_above_load = "temperatura de la CPU en reposo superior a la de carga";
    t.reason_gpu_idle_above_load = "temperatura de la GPU en reposo superior a la de carga";
    t.reason_ambient_above_cpu_idle = "temperatura ambiente superior a la de la CPU en reposo";
    t.reason_ambient_above_gpu_idle = "temperatura ambiente superior a la de la GPU en reposo";
    // The limits arrive through the slots, so a change to the accepted range needs no change to
    // this text.
    t.reason_ambient_outside = "temperatura ambiente fuera del rango de {1} a {2} °C";
    t.reason_no_room =
        "no se indicó la temperatura ambiente, y sin ella no se pueden comparar dos máquinas de "
        "forma justa";
    t.column_newest_run = "Ejecución más reciente";
    t.groups_title = "Por prueba y tipo de lectura";
    // Quotes the column heading from column_newest_run in guillemets. Whoever rewords that heading
    // must reword it here too, or the note will name a column that the table does not have. It
    // also places the recent results below.
    t.groups_note =
        "Por prueba y tipo de lectura: los resultados, su aumento mediano sobre la temperatura "
        "ambiente con su dispersión (la mitad central) y los °C por vatio medianos de aquellos "
        "cuya potencia se midió. «Ejecución más reciente» enlaza con la última de la fila entre "
        "los resultados recientes de abajo.";
    t.column_part = "Componente";
    t.column_reading = "Lectura";
    t.newest_results = "Resultados más recientes";
    t.every_cpu_model = "Todos los modelos de CPU";
    t.every_gpu_model = "Todos los modelos de GPU";
    t.every_laptop_model = "Todos los modelos de portátil";
    t.compare_with_previous = "Comparar esta ejecución con la anterior";
    t.cpu_results_note = "{1} de este CPU, de pruebas que lo cargaron, portátiles incluidos.";
    t.no_cpu_result_yet = "Aún no hay ningún resultado plausible de este CPU.";
    t.board_note_gpu =
        "{1} de este modelo de GPU, de pruebas que cargaron la GPU. Cada resultado enlaza a su "
        "página, donde se compara con resultados similares.";
    t.board_note_laptop =
        "{1} de este modelo de portátil, cargara lo que cargara la prueba. Cada resultado enlaza a "
        "su página, donde se compara con resultados similares.";
    t.no_model_result_yet = "Aún no hay ningún resultado plausible de este modelo.";
    t.model_description =
        "Resultados de {1} enviados por la herramienta calorimon: cuánto sube por encima de la "
        "temperatura ambiente bajo carga.";
    t.laptop_title = "Portátil {1}";
    // Singular and plural are separate texts because the noun and adjective both change: "1
    // resultado plausible", "2 resultados plausibles". The count stays {1} in both, so choosing
    // the form is the only difference.
    t.plausible_one = "{1} resultado plausible";
    t.plausible_many = "{1} resultados plausibles";
    t.results_one = "{1} resultado";
    t.results_many = "{1} resultados";
    t.kind_cpu = "CPU";
    t.kind_gpu = "GPU";
    t.kind_laptop = "portátil";
    // Spanish abbreviations take no plural ending, so this equals the singular. It remains a field
    // of its own because laptops do differ, "portátil" against "Portátiles".
    t.kind_cpus = "CPU";
    t.kind_gpus = "GPU";
    t.kind_laptops = "Portátiles";
    t.most_tested_cpus = "CPU más probados";
    t.most_tested_gpus = "GPU más probadas";
    t.most_tested_laptops = "Portátiles más probados";
    t.no_results_cpu = "Aún no hay resultados de CPU.";
    t.no_results_gpu = "Aún no hay resultados de GPU.";
    t.no_results_laptop = "Aún no hay resultados de portátiles.";
    t.list_note_cpu = "Todos los modelos de CPU con resultados plausibles, {1}.";
    t.list_note_gpu = "Todos los modelos de GPU con resultados plausibles, {1}.";
    t.list_note_laptop = "Todos los modelos de portátil con resultados plausibles, {1}.";
    t.list_empty_cpu = "Ningún modelo de CPU tiene resultados todavía.";
    t.list_empty_gpu = "Ningún modelo de GPU tiene resultados todavía.";
    t.list_empty_laptop = "Ningún modelo de portátil tiene resultados todavía.";
    t.list_about_cpu =
        "Todos los modelos de CPU con resultados enviados por la herramienta calorimon, y cuántos.";
    t.list_about_gpu =
        "Todos los modelos de GPU con resultados enviados por la herramienta calorimon, y cuántos.";
    t.list_about_laptop =
        "Todos los modelos de portátil con resultados enviados por la herramienta calorimon, y "
        "cuántos.";
    t.no_model_cpu = "Aún no se ha enviado ningún resultado plausible de este modelo de CPU.";
    t.no_model_gpu = "Aún no se ha enviado ningún resultado plausible de este modelo de GPU.";
    t.no_model_laptop =
        "Aún no se ha enviado ningún resultado plausible de este modelo de portátil.";
    t.order_by_name = "por nombre";
    t.order_by_count = "primero los de más resultados";
    // Already contains "por" twice, so it takes the bare nouns of sort_name and sort_count. The
    // order_by_name text would give "por por nombre".
    t.sort_sentence = "Ordenar por {1} o por {2}.";
    t.sort_name = "nombre";
    t.sort_count = "número de resultados";
    t.column_model = "Modelo";
    t.column_results = "Resultados";
    t.column_kind = "Tipo";
    t.column_temperature = "Temperatura";
    t.page_previous = "Página anterior";
    t.page_next = "Página siguiente";
    t.page_number = "Página {1}";
    // Here {1} is the list's own title and {2} the page: "CPU más probados, página 2".
    t.list_page_title = "{1}, página {2}";
    t.home_title = "Resultados térmicos de CPU, GPU y portátiles";
    t.home_description =
        "Cuánto suben CPU, GPU y portátiles por encima de la temperatura ambiente bajo carga, "
        "según los resultados enviados por la herramienta calorimon, comparados modelo a modelo.";
    t.home_heading = "¿Cuánto se calienta bajo carga?";
    t.home_intro =
        "Calorimon es una herramienta de línea de órdenes que carga la CPU o la GPU de una máquina "
        "durante un rato y mide cuánto sube su temperatura por encima de la de la sala. Este sitio "
        "guarda los resultados enviados y compara cada uno con los del mismo modelo y "
        "refrigerador.";
    t.results_so_far = "Resultados hasta ahora";
    t.latest_results = "Últimos resultados";
    t.no_result_yet = "Aún no se ha enviado ningún resultado.";
    t.search_title = "Buscar modelos";
    t.search_result_title = "Búsqueda: {1}";
    t.search_description =
        "Encuentre los modelos de CPU, GPU y portátil con resultados enviados por la herramienta "
        "calorimon.";
    t.search_label = "Buscar modelos de CPU, GPU y portátil";
    t.search_button = "Buscar";
    t.search_found = "{1} modelos cuyo nombre contiene «{2}», primero los de más resultados.";
    // {1} appears twice because, once the list is cut, the number shown is also the limit: with
    // 50, it reads "50 modelos" and "los 50 primeros". It advises a longer search text, as that
    // narrows the match.
    t.search_found_capped =
        "{1} modelos cuyo nombre contiene «{2}» (los {1} primeros; pruebe un texto más largo), "
        "primero los de más resultados.";
    t.search_none = "Ningún nombre de modelo contiene «{1}».";
    t.nav_home = "Inicio";
    t.nav_search = "Búsqueda";
    t.no_page = "No hay ninguna página en esta dirección.";
    t.no_list_page = "La lista no tiene esa página.";
    t.not_a_comparison = "No es una comparación";
    // The limits of two to four results and the path /compare/ are part of the wording, not slots.
    // They must agree with what the comparison page accepts and with its address.
    t.compare_count_refused =
        "Una comparación toma de dos a cuatro resultados: sus identificadores tras /compare/, "
        "separados por barras.";
    // {1} is the position of the faulty piece of the address, whereas the next two texts put an
    // identifier in that slot.
    t.compare_segment_not_id =
        "El segmento {1} de la dirección no es un identificador de resultado.";
    t.compare_named_twice =
        "El resultado {1} aparece dos veces: compare cada resultado una sola vez.";
    t.no_result_with_id = "Ningún resultado tiene el identificador {1}.";
    // {1} is the whole list of unknown identifiers, already joined into one piece of text.
    t.no_result_with_ids = "Ningún resultado tiene los identificadores {1}.";
    t.chart_overlay_aria =
        "Temperaturas de {1} ejecuciones a lo largo del tiempo, cada una desde su inicio; la más "
        "larga {2}";
    t.overlay_cpu_line = "Resultado {1}: temperatura de la CPU";
    t.overlay_gpu_line = "Resultado {1}: temperatura de la GPU";
    t.overlay_key = "{1}: {2} a {3}, media {4}";
    // Differences are taken from the first result and not from the neighbouring column: rises of
    // 48, 45 and 50 °C give -3 and +2. The order of identifiers in the address therefore matters
    // to the reader.
    t.compare_meta = "{1} resultados · cada diferencia es respecto al resultado 1";
    t.compare_heading = "{1} resultados lado a lado";
    t.compare_description =
        "Temperaturas, subidas sobre la sala, potencia y °C por vatio de {1} resultados de "
        "calorimon lado a lado, con sus diferencias.";
    // {1} is the mark itself and follows "se marca", a place that compare_lowest fits: "se marca
    // la menor".
    t.compare_explain =
        "Una columna por resultado. Una temperatura, subida sobre la sala o °C por vatio menores "
        "significan un funcionamiento más fresco; el menor de cada fila se marca {1}.";
    t.compare_lowest = "la menor";
    t.compare_result_n = "Resultado {1}";
    // Provides the article "el" before the date, so {2} is the date alone.
    t.compare_sent = "{1}, enviado el {2}";
    t.compare_figures = "Cifras";
    t.compare_result = "Resultado";
    t.compare_curves = "Temperatura durante cada ejecución";
    t.compare_curves_caption =
        "Cada ejecución desde su inicio, en una misma escala; una línea por resultado.";
    // The texts from here to side_board are short forms for a narrow table cell; the longer
    // reading texts above say the same kind of thing in full.
    t.side_not_loaded = "sin carga";
    t.side_steady = "estable";
    t.side_unsteady = "aún subiendo";
    t.side_single = "lectura única";
    t.side_board = "sensor de placa";
    t.side_room = "Temperatura ambiente";
    t.side_reading = "Lectura de {1}";
    // Names both plateau and load because results in one row may have been read in different ways.
    // side_caution_readings warns of just that case.
    t.side_temperature = "Temperatura de {1} (meseta o carga)";
    t.side_rise = "Subida de {1} sobre la sala";
    t.side_power = "Potencia de {1}";
    t.side_resistance = "°C por vatio de {1}";
    t.side_caution_readings =
        "Las temperaturas de {1} no se tomaron igual ({2}): una meseta y una lectura única al "
        "final de la carga difieren por sí mismas, así que compárelas con cuidado.";
    t.side_caution_tests =
        "Las pruebas difieren ({1}): una pieza cargada sola se calienta menos que una que comparte "
        "la caja con otra bajo carga.";
    // Results and debug logs have separate deletion texts rather than a slot for the noun, since
    // articles and endings around it change, as in "eliminarlo" and "Ese no es el token".
    t.delete_result_title = "Eliminar este resultado";
    t.delete_debug_title = "Eliminar este registro de depuración";
    t.delete_result_description = "Donde el propietario de un resultado lo elimina para siempre.";
    t.delete_debug_description =
        "Donde el propietario de un registro de depuración lo elimina para siempre.";
    t.delete_result_permanent =
        "Eliminar es permanente: el resultado y su página desaparecen al instante y no se pueden "
        "recuperar.";
    t.delete_debug_permanent =
        "Eliminar es permanente: el registro de depuración y su página desaparecen al instante y "
        "no se pueden recuperar.";
    // Has no counterpart for debug logs, because it speaks of comparisons and rankings, which
    // concern results.
    t.delete_no_longer_counts = "Deja de contar en cualquier comparación o clasificación.";
    t.delete_token_label = "Token de eliminación";
    t.delete_button = "Eliminar para siempre";
    t.delete_result_token_note =
        "La herramienta calorimon mostró el token de eliminación al enviar el resultado; solo "
        "quien lo tenga puede eliminarlo.";
    t.delete_debug_token_note =
        "La herramienta calorimon mostró el token de eliminación al enviar el registro de "
        "depuración; solo quien lo tenga puede eliminarlo.";
    // Also assures the owner that nothing was deleted, so it may be shown only when the attempt
    // left the result in place.
    t.delete_result_wrong_token =
        "Ese no es el token de eliminación de este resultado; no se eliminó nada.";
    t.delete_debug_wrong_token =
        "Ese no es el token de eliminación de este registro de depuración; no se eliminó nada.";
    t.deleted_title = "Eliminado";
    t.deleted_result = "El resultado se eliminó para siempre.";
    t.deleted_debug = "El registro de depuración se eliminó para siempre.";
    t.delete_this_result = "Borrar este resultado";
    // Names what is about to go so that the owner can recognise it: {1} the machine or part, {2}
    // the test, {3} when it was sent, {4} the cooling.
    t.delete_result_names =
        "Esto borra el resultado de {1} (prueba {2}), enviado {3}, refrigeración: {4}.";
    t.start_heading = "Mide tu propia máquina";
    t.start_what =
        "La herramienta calorimon detecta tu CPU y tu GPU, las carga unos minutos mientras "
        "registra sus temperaturas, y luego envía el resultado aquí y muestra su veredicto y su "
        "enlace.";
    // This text and the next two end in colons because a command follows each. They form a
    // sequence: the next begins with a small "o" as the alternative to this one, and so cannot
    // stand first.
    t.start_package = "Instálala desde su paquete Debian:";
    // Says "dos órdenes", so the commands shown beneath it have to be exactly two.
    t.start_source = "o compílala desde su carpeta de código con dos órdenes:";
    t.start_run = "Después ejecútala en una terminal; pregunta qué probar:";
    return t;
}

}  // namespace

// Being constexpr forces the call to run in the compiler. The table is thus ready before any code
// runs, with no start-up order to mind, and the check below can read it.
constexpr PageTexts kSpanishPages = spanish();
// A field added to PageTexts without a Spanish text stops the build here instead of leaving a gap
// on a page.
static_assert(all_filled(kSpanishPages), "every Spanish page text is written");

}  // namespace calorimon::server
