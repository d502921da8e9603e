// The pages' German texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Builds the fixed set of German page texts at compile time. german() starts from an initialised
// PageTexts, assigns string literals to its fields one after another and returns the struct, which
// becomes the constant kGermanPages. A static_assert then hands that constant to all_filled, so
// the build stops if the check rejects it. Many texts are templates in which {1}, {2} and so on
// stand for values, and some are fragments worded to fit inside other templates. A change of
// wording must therefore keep the placeholder numbers and the grammar of the surrounding sentence.
constexpr PageTexts german() {
    // The braces initialise the whole struct, so a field forgotten below holds its default instead
    // of an indeterminate value, which a constant expression may not read. A forgotten field
    // therefore still compiles here and is left for all_filled to find.
    PageTexts t{};
    t.language_name = "Deutsch";
    // German parts the whole number from the fraction with a comma: one half reads 0,5 here and
    // 0.5 in English.
    t.decimal_mark = ",";
    // German sets a space before the percent sign, so 45 becomes "45 %", where the English
    // template gives "45%".
    t.percent = "{1} %";
    // A bare placeholder passes its value through unchanged. It still has to be written, since an
    // unassigned field would keep only its default.
    t.quantity = "{1}";
    t.client_name = "{1}";
    t.site_tagline = "wie heiß wird es unter Last?";
    t.site_footer =
        "Ergebnisse, gesendet vom Kommandozeilenwerkzeug calorimon. Temperaturen in Grad Celsius.";
    t.site_open_data =
        "Alle Ergebnisse sind offene Daten, gemeinfrei (CC0 1.0): Download und Lizenz.";
    t.language_label = "Sprache";
    t.not_measured = "nicht gemessen";
    t.not_given = "nicht angegeben";
    t.cooling_stock = "Boxed-Kühler";
    t.cooling_air = "Luftkühler";
    t.cooling_aio = "All-in-One-Wasserkühlung";
    t.cooling_custom_loop = "eigener Wasserkreislauf";
    t.cooling_passive = "passiv (ohne Lüfter)";
    t.cooling_other = "andere Kühlung";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU und GPU";
    t.duration_seconds = "{1} s";
    t.duration_minutes = "{1} min";
    t.duration_hours = "{1} h";
    // Takes hours first and the remaining minutes second: 90 minutes are 1 and 30, giving "1 h 30
    // min". The separate duration_hours lets a whole number of hours read "2 h" without "0 min"
    // behind it.
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} bis {2}";
    t.unknown_cpu = "Unbekannte CPU";
    t.unknown_gpu = "Unbekannte GPU";
    // The hyphen that joins the compound belongs to the template, so the second value comes
    // without one: "CPU" gives "unter CPU-Last". The same holds for the other texts here with a
    // hyphen right after a placeholder.
    t.result_title = "{1} unter {2}-Last";
    t.result_meta_test = "{1}-Test";
    // Adjacent literals are joined with nothing between them, so each piece but the last needs its
    // own trailing space or two words run together. The text also holds a code tag, which works
    // only where the text is put into the page as markup and not escaped.
    t.first_invite =
        "Noch hat niemand dies verglichen: Führen Sie <code>calorimon</code> auf einem weiteren "
        "Rechner wie diesem aus, oder erneut nach einem Wechsel der Kühlung, und diese Seite "
        "zeigt, wo jeder Lauf steht.";
    t.not_ranked_heading = "Nicht gewertet";
    // Ends in "weil:" and is completed by what follows it. The reason_ texts further down are
    // worded for such a place: they have no full stop.
    t.not_ranked_intro =
        "Dieses Ergebnis wird aufbewahrt und hier gezeigt, aber aus jedem Vergleich "
        "herausgehalten, weil:";
    t.during_run = "Während des Laufs";
    // The wording depends on the page's layout and on the measurement: the figures have to stand
    // above the chart, the throttling marks below the curve, and the plateau has to be the last
    // minute. A change to one of these needs a change here.
    t.chart_caption =
        "Ein Punkt alle {1} s; das schattierte Band ist die letzte Minute, das Plateau, aus dem "
        "die Zahlen oben stammen; Striche darunter markieren Drosselung.";
    t.legend_channel = "Kanal";
    t.legend_min = "Min.";
    t.legend_mean = "Mittel";
    t.legend_max = "Max.";
    t.compare_title_results = "{1} im Vergleich mit anderen Ergebnissen von {2}";
    // The model name follows the noun in German ("anderen Laptops {2}") and precedes it in English
    // ("other {2} laptops"). Numbered placeholders allow this, as {2} means the same value
    // wherever it stands.
    t.compare_title_laptops = "{1} im Vergleich mit anderen Laptops {2}";
    // "desselben" calls for the genitive in {2}, which is why the two fragments below end in -s:
    // "Plausible CPU-Tests desselben CPU-Modells". The third value fits a plural description such
    // as reading_steady.
    t.compare_note =
        "Plausible {1}-Tests desselben {2}, {3}, mit Raumtemperatur; dieses Ergebnis zählt nicht "
        "zu den anderen.";
    // Genitive, for use after "desselben" in compare_note. The table label fact_laptop_model has
    // the same word in the nominative, so the two cannot share one text.
    t.same_laptop_model = "Laptopmodells";
    t.same_part_model = "{1}-Modells";
    t.cohort_all = "Alle Kühlungen";
    t.cohort_same_cooling = "Gleiche Kühlung: {1}";
    t.other_results = "{1} andere Ergebnisse";
    t.confidence_few = "zu wenige für einen Vergleich";
    t.confidence_rough = "grob";
    t.confidence_solid = "belastbar";
    t.ranked_resistance = "Wärmewiderstand {1}";
    t.ranked_rise = "Anstieg über Raumtemperatur {1}";
    // {1} stands in brackets because ranked_resistance and ranked_rise are noun phrases that would
    // not follow "Dieses Ergebnis" directly. Filled in, it reads "Dieses Ergebnis (Wärmewiderstand
    // 0,5 °C/W): kühler als 80 % von 25 Ergebnissen", with the share in bold through the strong
    // tag.
    t.standing_sentence =
        "Dieses Ergebnis ({1}): kühler als <strong>{2}</strong> von {3} Ergebnissen.";
    t.too_few_yet =
        "Noch zu wenige Ergebnisse für einen Vergleich: Schauen Sie wieder vorbei, wenn mehr Leute "
        "mit dieser Hardware calorimon ausgeführt haben.";
    t.histogram_resistance = "Wärmewiderstände dieser Gruppe, Klassen zu {1} °C/W";
    t.histogram_rise = "Anstiege über Raumtemperatur dieser Gruppe, Klassen zu {1} °C";
    // Worded to take a whole histogram title as {1}: "Anstiege über Raumtemperatur dieser Gruppe,
    // Klassen zu 2 °C, dieses Ergebnis markiert". The titles therefore end without a full stop.
    t.histogram_aria = "{1}, dieses Ergebnis markiert";
    t.histogram_caption = "{1}; die Linie markiert dieses Ergebnis.";
    t.runs_heading = "Läufe dieses Rechners";
    t.runs_note =
        "Jeder Lauf desselben Tests im Vergleich zum vorherigen: Ein geringerer Anstieg über "
        "Raumtemperatur bedeutet kühleren Betrieb.";
    t.column_date = "Datum";
    t.column_test = "Test";
    t.column_cooler = "Kühler";
    t.column_room = "Raum";
    t.column_plateau = "Plateau";
    t.column_rise = "Anstieg";
    t.column_change = "Änderung";
    t.this_run = "{1} (dieser Lauf)";
    // Masculine to agree with "Lauf". It suits a run that has no earlier one to be compared with,
    // where no difference can be given.
    t.change_first = "erster";
    t.temperatures_heading = "Temperaturen";
    t.column_idle = "Leerlauf";
    t.column_load = "Last";
    t.column_rise_idle = "Anstieg über Leerlauf";
    t.column_rise_room = "Anstieg über Raumtemperatur";
    t.column_peak_usage = "Höchste Auslastung";
    t.machine_heading = "Rechner";
    t.fact_cpu_cores = "CPU-Kerne";
    t.fact_video_memory = "Grafikspeicher";
    t.fact_os = "Betriebssystem";
    t.fact_device = "Gerät";
    t.fact_laptop_model = "Laptopmodell";
    t.fact_cooling = "Kühlung";
    t.fact_cooler_model = "Kühlermodell";
    t.fact_room = "Raumtemperatur";
    t.fact_cpu_sensor = "CPU-Sensor";
    t.fact_gpu_sensor = "GPU-Sensor";
    // Tells users which data leaves their machine and which does not. Whoever changes what the
    // tool sends, or where the session id appears, has to change this statement too, in both
    // languages.
    t.sent_note =
        "Gesendet: Hardware-Modelle, Betriebssystem, Kühlung, Temperaturen, Lastverlauf und die "
        "Version des Werkzeugs. Nicht gesendet: Rechnername, Benutzername, Seriennummern, "
        "Adressen. Die Sitzungskennung ist ein Hash und wird nie angezeigt.";
    // The four kinds of reading (steady, unsteady, single, board) occur in three forms: here as a
    // phrase that follows a figure, below as a plural that describes a group of runs, and as short
    // side_ labels for the comparison. A new kind needs all three, in each language.
    t.reading_at_steady = "im eingeschwungenen Zustand";
    t.reading_at_unsteady = "noch beim Aufwärmen";
    t.reading_at_single = "am Ende der Last";
    t.reading_at_board = "an einem Sensor der Hauptplatine";
    t.reading_steady = "Läufe im eingeschwungenen Zustand (die Temperatur hatte sich eingependelt)";
    t.reading_unsteady = "Läufe, deren Temperatur am Ende noch stieg";
    t.reading_single = "Einzelmessungen am Ende der Last (ohne Aufzeichnung)";
    t.reading_board = "Messungen eines Sensors auf der Hauptplatine, nicht im Bauteil";
    t.figure_reading = "{1} {2}";
    t.rise_over_room = "{1} über einem Raum mit {2}";
    // Nests two other texts: {2} fits a reading_at_ phrase and {3} fits rise_over_room. For 45
    // degrees at 90 W it reads "0,5 °C/W im eingeschwungenen Zustand (45 °C über einem Raum mit 22
    // °C bei 90 W)".
    t.figure_resistance = "{1} °C/W {2} ({3} bei {4})";
    t.standing_first = "der erste {1}-Lauf dieser Art hier";
    // The count 1 is written into the singular text below, so its {1} is the part. In standing_few
    // the count takes {1} and the part moves to {2}. Swapping the two templates without changing
    // the values would put the part's name where the number belongs.
    t.standing_few_one = "erst 1 anderer {1}-Lauf bisher: zu wenige für einen Vergleich";
    t.standing_few = "erst {1} andere {2}-Läufe bisher: zu wenige für einen Vergleich";
    // Needs the dative "Läufen" after "von", unlike "Läufe" in standing_few. The last value fits
    // one of the confidence_ words: "kühler als 80 % von 25 CPU-Läufen (grob)".
    t.standing_cooler = "kühler als {1} von {2} {3}-Läufen ({4})";
    t.sentence_no_temperature =
        "Unter Last wurde keine {1}-Temperatur gelesen, daher kann dieses Ergebnis nicht "
        "verglichen werden.";
    t.sentence_not_ranked = "{1} {2}: {3}.";
    // Uses {1} twice, once before the figure and once inside the compound: "CPU 71 °C im
    // eingeschwungenen Zustand: nicht gewertet, weil das CPU-Modell nicht bekannt ist."
    t.sentence_unknown_model = "{1} {2}: nicht gewertet, weil das {1}-Modell nicht bekannt ist.";
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "nicht gewertet, weil das Ergebnis unplausibel wirkt";
    t.not_ranked_no_room = "nicht gewertet, weil keine Raumtemperatur angegeben wurde";
    t.explain_no_room =
        "Eine Temperatur allein sagt so viel über den Raum wie über die Kühlung, daher werden "
        "Ergebnisse nur nach ihrem Anstieg über Raumtemperatur gewertet.";
    t.explain_implausible =
        "Messwerte, die nicht alle stimmen können, werden aufbewahrt, aber nie gewertet.";
    t.explain_resistance =
        "°C/W ist der Anstieg über Raumtemperatur je Watt, das das Bauteil aufnahm: niedriger ist "
        "besser, und anders als die reine Temperatur hängt er weder vom Raum ab noch davon, wie "
        "viel Leistung das Bauteil bekam.";
    // In numbers: a part at 71 °C in a room at 22 °C has a rise of 49 °C. In a room at 30 °C the
    // raw temperature alone would look worse for the same cooling.
    t.explain_rise =
        "Der Anstieg über Raumtemperatur ist die Temperatur des Bauteils minus die des Raums: "
        "Anders als die reine Temperatur schönt er keinen kalten Raum und bestraft keinen warmen.";
    t.chart_temperature = "Temperatur";
    t.chart_power = "Leistung";
    t.chart_cpu_clock = "CPU-Takt";
    t.chart_cpu_temperature = "CPU-Temperatur";
    t.chart_gpu_temperature = "GPU-Temperatur";
    t.chart_cpu_power = "CPU-Package-Leistung";
    t.chart_gpu_power = "GPU-Leistung";
    t.chart_plateau = "Plateau";
    t.chart_throttle = "Drosselung";
    t.chart_cpu_throttle = "CPU-Drosselereignisse";
    t.chart_gpu_throttled = "GPU gedrosselt";
    t.chart_share_of_time = "{1} der Zeit";
    // The 60 s is part of the text and not a placeholder. It has to agree with "die letzte Minute"
    // in chart_caption and "der letzten Minute" in board_rise_note.
    t.chart_aria = "Lastaufzeichnung über {1}: {2}; die letzten 60 s als Plateau schattiert";
    t.coolers_title = "Kühler für {1}";
    t.coolers_description =
        "Wie weit jeder Kühler den {1} unter Last über Raumtemperatur steigen lässt, nach "
        "Wärmewiderstand und Anstieg.";
    t.coolers_note =
        "Wie gut jeder Kühler diese CPU unter Last nahe an der Raumtemperatur hält, aus plausiblen "
        "Desktop-Tests von CPU sowie CPU und GPU mit angegebener Raumtemperatur. Der kühlste "
        "zuerst.";
    t.board_resistance = "Nach Wärmewiderstand";
    t.board_resistance_note =
        "Läufe im eingeschwungenen Zustand mit bekannter CPU-Leistung: Grad über Raumtemperatur je "
        "Watt, niedriger ist besser. Kühler mit mindestens {1} solchen Läufen.";
    t.board_rise = "Nach Anstieg über Raumtemperatur im eingeschwungenen Zustand";
    t.board_rise_note =
        "Läufe im eingeschwungenen Zustand: die CPU-Temperatur der letzten Minute minus die des "
        "Raums. Kühler mit mindestens {1} solchen Läufen.";
    t.board_single = "Einzelmessungen";
    // "oben" holds only while the table of single readings comes after the two steady-state
    // tables.
    t.board_single_note =
        "Läufe ohne Aufzeichnung (ältere Versionen des Werkzeugs): eine Messung am Ende der Last "
        "minus die Raumtemperatur. Nicht vergleichbar mit den Tabellen im eingeschwungenen Zustand "
        "oben.";
    // Here {1} is the smallest number of runs a cooler needs. It should be the same number that
    // board_resistance_note and board_rise_note name, or the page contradicts itself.
    t.board_no_rows = "Noch kein Kühler hat {1} solche Läufe mit dieser CPU.";
    t.board_shown = "Gezeigt werden die {1} Kühler mit dem niedrigsten Median von {2}.";
    t.column_cooling = "Kühlung";
    t.column_runs = "Läufe";
    t.column_median_resistance = "Median °C/W";
    t.column_median_rise = "Median-Anstieg";
    t.column_spread = "Streuung (IQR)";
    t.column_other_rise = "Median-Anstieg (Läufe)";
    t.column_other_resistance = "Median °C/W (Läufe)";
    t.debug_title = "Diagnoseprotokoll";
    t.debug_meta =
        "Hochgeladen von calorimon {1} nach einem Diagnoselauf (<code>--test debug</code>)";
    t.debug_description =
        "Was das Werkzeug calorimon von den Sensoren und der Last eines Rechners sah, so wie es "
        "dies gesendet hat.";
    t.not_found = "Nicht gefunden";
    t.no_result = "Kein Ergebnis hat diese Kennung.";
    t.no_debug_log = "Kein Diagnoseprotokoll hat diese Kennung.";
    t.not_a_cpu = "Dies ist nicht die Adresse eines CPU-Modells.";
    t.busy_heading = "Ausgelastet";
    t.busy_message = "Der Dienst ist gerade ausgelastet; versuchen Sie es gleich noch einmal.";
    t.unavailable_heading = "Bitte gleich erneut versuchen";
    t.unavailable_message =
        "Die Ergebnisdatenbank ist gerade nicht erreichbar; versuchen Sie es in ein paar Sekunden "
        "erneut.";
    t.failed_heading = "Etwas ist schiefgelaufen";
    // Tells the reader that the error was logged, so it fits only where the failure has in fact
    // been written to a log. The busy and unavailable texts make no such statement.
    t.failed_message =
        "Diese Seite kann gerade nicht erstellt werden; der Fehler liegt bei uns und wurde "
        "protokolliert.";
    t.reason_cpu_idle_above_load = "CPU-Leerlauftemperatur über der Lasttemperatur";
    t.reason_gpu_idle_above_load = "GPU-Leerlauftemperatur über der Lasttemperatur";
    t.reason_ambient_above_cpu_idle = "Raumtemperatur über der CPU-Leerlauftemperatur";
    t.reason_ambient_above_gpu_idle = "Raumtemperatur über der GPU-Leerlauftemperatur";
    // The limits are placeholders, so the text follows the bounds it is given and needs no change
    // when they move.
    t.reason_ambient_outside = "Raumtemperatur außerhalb von {1} bis {2} °C";
    t.reason_no_room =
        "es wurde keine Raumtemperatur angegeben, und ohne sie lassen sich keine zwei Rechner fair "
        "vergleichen";
    t.column_newest_run = "Neuester Lauf";
    t.groups_title = "Nach Test und Messart";
    // Quotes the column heading „Neuester Lauf“ word for word, so it must change together with
    // column_newest_run. It also says that the newest results stand further down the page.
    t.groups_note =
        "Je Test und Messart: die Ergebnisse, ihr Median-Anstieg über die Raumtemperatur mit "
        "seiner Streuung (die mittlere Hälfte) und der Median in °C pro Watt derer, deren "
        "Leistung gemessen wurde. „Neuester Lauf“ verweist auf den jüngsten Lauf der Zeile unter "
        "den neuesten Ergebnissen unten.";
    t.column_part = "Bauteil";
    t.column_reading = "Messart";
    t.newest_results = "Neueste Ergebnisse";
    t.every_cpu_model = "Alle CPU-Modelle";
    t.every_gpu_model = "Alle GPU-Modelle";
    t.every_laptop_model = "Alle Laptop-Modelle";
    t.compare_with_previous = "Diesen Lauf mit dem vorigen vergleichen";
    // Opens with a count phrase such as plausible_many, giving "12 plausible Ergebnisse dieser CPU
    // aus Tests". That phrase is in the nominative; the list_note_ texts need the dative and so
    // spell out "plausiblen Ergebnissen" themselves.
    t.cpu_results_note =
        "{1} dieser CPU aus Tests, die sie belastet haben, Laptops eingeschlossen.";
    t.no_cpu_result_yet = "Noch kein plausibles Ergebnis dieser CPU.";
    t.board_note_gpu =
        "{1} dieses GPU-Modells aus Tests, die die GPU belastet haben. Jedes Ergebnis verweist auf "
        "seine Seite, wo es mit ähnlichen Ergebnissen verglichen wird.";
    t.board_note_laptop =
        "{1} dieses Laptop-Modells, gleich was der Test belastet hat. Jedes Ergebnis verweist auf "
        "seine Seite, wo es mit ähnlichen Ergebnissen verglichen wird.";
    t.no_model_result_yet = "Noch kein plausibles Ergebnis dieses Modells.";
    t.model_description =
        "Ergebnisse von {1}, gesendet vom Werkzeug calorimon: wie weit es unter Last über die "
        "Raumtemperatur steigt.";
    t.laptop_title = "Laptop {1}";
    // Singular and plural are separate because the adjective and the noun both change. Unlike
    // standing_few_one, the singular keeps {1} for the count, so both forms take the same value.
    t.plausible_one = "{1} plausibles Ergebnis";
    t.plausible_many = "{1} plausible Ergebnisse";
    t.results_one = "{1} Ergebnis";
    t.results_many = "{1} Ergebnisse";
    t.kind_cpu = "CPU";
    t.kind_gpu = "GPU";
    t.kind_laptop = "Laptop";
    t.kind_cpus = "CPUs";
    t.kind_gpus = "GPUs";
    t.kind_laptops = "Laptops";
    t.most_tested_cpus = "Meistgetestete CPUs";
    t.most_tested_gpus = "Meistgetestete GPUs";
    t.most_tested_laptops = "Meistgetestete Laptops";
    t.no_results_cpu = "Noch keine CPU-Ergebnisse.";
    t.no_results_gpu = "Noch keine GPU-Ergebnisse.";
    t.no_results_laptop = "Noch keine Laptop-Ergebnisse.";
    // {1} fits order_by_name or order_by_count, which bring their own wording: "Alle CPU-Modelle
    // mit plausiblen Ergebnissen, nach Namen."
    t.list_note_cpu = "Alle CPU-Modelle mit plausiblen Ergebnissen, {1}.";
    t.list_note_gpu = "Alle GPU-Modelle mit plausiblen Ergebnissen, {1}.";
    t.list_note_laptop = "Alle Laptop-Modelle mit plausiblen Ergebnissen, {1}.";
    t.list_empty_cpu = "Noch kein CPU-Modell hat Ergebnisse.";
    t.list_empty_gpu = "Noch kein GPU-Modell hat Ergebnisse.";
    t.list_empty_laptop = "Noch kein Laptop-Modell hat Ergebnisse.";
    t.list_about_cpu = "Alle CPU-Modelle mit Ergebnissen vom Werkzeug calorimon, und wie viele.";
    t.list_about_gpu = "Alle GPU-Modelle mit Ergebnissen vom Werkzeug calorimon, und wie viele.";
    t.list_about_laptop =
        "Alle Laptop-Modelle mit Ergebnissen vom Werkzeug calorimon, und wie viele.";
    t.no_model_cpu = "Von diesem CPU-Modell wurde noch kein plausibles Ergebnis gesendet.";
    t.no_model_gpu = "Von diesem GPU-Modell wurde noch kein plausibles Ergebnis gesendet.";
    t.no_model_laptop = "Von diesem Laptop-Modell wurde noch kein plausibles Ergebnis gesendet.";
    t.order_by_name = "nach Namen";
    t.order_by_count = "die mit den meisten Ergebnissen zuerst";
    // Already holds "nach" twice, so it takes the bare nouns sort_name and sort_count. The
    // order_by_ texts would give "nach nach Namen".
    t.sort_sentence = "Sortieren nach {1} oder nach {2}.";
    t.sort_name = "Name";
    t.sort_count = "Zahl der Ergebnisse";
    t.column_model = "Modell";
    t.column_results = "Ergebnisse";
    t.column_kind = "Art";
    t.column_temperature = "Temperatur";
    t.page_previous = "Vorige Seite";
    t.page_next = "Nächste Seite";
    t.page_number = "Seite {1}";
    t.list_page_title = "{1}, Seite {2}";
    t.home_title = "Thermische Ergebnisse von CPUs, GPUs und Laptops";
    t.home_description =
        "Wie weit CPUs, GPUs und Laptops unter Last über die Raumtemperatur steigen, aus "
        "Ergebnissen des Werkzeugs calorimon, Modell für Modell verglichen.";
    t.home_heading = "Wie heiß wird es unter Last?";
    t.home_intro =
        "Calorimon ist ein Kommandozeilenwerkzeug, das CPU oder GPU eines Rechners eine Weile "
        "belastet und misst, wie weit ihre Temperatur über die des Raums steigt. Diese Seite "
        "bewahrt die gesendeten Ergebnisse und vergleicht jedes mit Ergebnissen desselben Modells "
        "und Kühlers.";
    t.results_so_far = "Bisherige Ergebnisse";
    t.latest_results = "Letzte Ergebnisse";
    t.no_result_yet = "Es wurde noch kein Ergebnis gesendet.";
    t.search_title = "Modelle suchen";
    t.search_result_title = "Suche: {1}";
    t.search_description =
        "Finden Sie die CPU-, GPU- und Laptop-Modelle mit Ergebnissen vom Werkzeug calorimon.";
    t.search_label = "CPU-, GPU- und Laptop-Modelle suchen";
    t.search_button = "Suchen";
    t.search_found =
        "{1} Modelle, deren Name „{2}“ enthält, die mit den meisten Ergebnissen zuerst.";
    // The count appears twice, as the number found and as the number shown, since a capped search
    // lists only the first ones: with 50 it reads "50 Modelle" and then "die ersten 50".
    t.search_found_capped =
        "{1} Modelle, deren Name „{2}“ enthält (die ersten {1}; versuchen Sie einen längeren "
        "Text), die mit den meisten Ergebnissen zuerst.";
    t.search_none = "Kein Modellname enthält „{1}“.";
    t.nav_home = "Startseite";
    t.nav_search = "Suche";
    t.no_page = "Unter dieser Adresse gibt es keine Seite.";
    t.no_list_page = "Die Liste hat keine solche Seite.";
    t.not_a_comparison = "Kein Vergleich";
    // The limits of two and four and the path /compare/ are written out, so this text has to
    // follow any change to the accepted count or to the address.
    t.compare_count_refused =
        "Ein Vergleich nimmt zwei bis vier Ergebnisse: ihre IDs nach /compare/, durch "
        "Schrägstriche getrennt.";
    t.compare_segment_not_id = "Abschnitt {1} der Adresse ist keine Ergebnis-ID.";
    t.compare_named_twice =
        "Ergebnis {1} ist zweimal genannt: vergleichen Sie jedes Ergebnis nur einmal.";
    t.no_result_with_id = "Kein Ergebnis hat die ID {1}.";
    t.no_result_with_ids = "Kein Ergebnis hat die IDs {1}.";
    t.chart_overlay_aria =
        "Temperaturen von {1} Läufen über die Zeit, jeder ab seinem Beginn; der längste {2}";
    t.overlay_cpu_line = "Ergebnis {1}: CPU-Temperatur";
    t.overlay_gpu_line = "Ergebnis {1}: GPU-Temperatur";
    t.overlay_key = "{1}: {2} bis {3}, Mittel {4}";
    // Names the first result as the one the others are measured against, so the order of the ids
    // decides the sign of the differences.
    t.compare_meta = "{1} Ergebnisse · jede Differenz bezieht sich auf Ergebnis 1";
    t.compare_heading = "{1} Ergebnisse nebeneinander";
    t.compare_description =
        "Temperaturen, Anstiege über den Raum, Leistung und °C pro Watt von {1} "
        "calorimon-Ergebnissen nebeneinander, mit ihren Differenzen.";
    t.compare_explain =
        "Eine Spalte je Ergebnis. Eine niedrigere Temperatur, ein geringerer Anstieg über den Raum "
        "oder weniger °C pro Watt bedeuten kühleren Betrieb; der niedrigste Wert einer Zeile ist "
        "mit {1} markiert.";
    // Masculine to agree with "Wert", the noun compare_explain uses for the lowest entry of a row.
    t.compare_lowest = "niedrigster";
    t.compare_result_n = "Ergebnis {1}";
    t.compare_sent = "{1}, gesendet am {2}";
    t.compare_figures = "Zahlen";
    t.compare_result = "Ergebnis";
    t.compare_curves = "Temperatur während jedes Laufs";
    t.compare_curves_caption =
        "Jeder Lauf ab seinem Beginn, auf einer Skala; eine Linie je Ergebnis.";
    t.side_not_loaded = "nicht belastet";
    t.side_steady = "stabil";
    t.side_unsteady = "noch steigend";
    t.side_single = "Einzelmessung";
    t.side_board = "Sensor auf der Platine";
    t.side_room = "Raumtemperatur";
    t.side_reading = "{1}-Messung";
    t.side_temperature = "{1}-Temperatur (Plateau oder Last)";
    t.side_rise = "{1}-Anstieg über den Raum";
    t.side_power = "{1}-Leistung";
    t.side_resistance = "{1} °C pro Watt";
    t.side_caution_readings =
        "Die {1}-Temperaturen wurden nicht gleich erfasst ({2}): ein Plateau und eine "
        "Einzelmessung am Ende der Last unterscheiden sich schon von selbst, also vorsichtig "
        "vergleichen.";
    t.side_caution_tests =
        "Die Tests unterscheiden sich ({1}): ein allein belastetes Bauteil läuft kühler als eines, "
        "das sich das Gehäuse mit einem anderen unter Last teilt.";
    t.delete_result_title = "Dieses Ergebnis löschen";
    t.delete_debug_title = "Dieses Debug-Protokoll löschen";
    t.delete_result_description = "Hier löscht der Besitzer eines Ergebnisses es endgültig.";
    t.delete_debug_description = "Hier löscht der Besitzer eines Debug-Protokolls es endgültig.";
    // Promises removal at once and without a way back. It holds only while deletion keeps nothing
    // that could be restored, as does the debug log's text below.
    t.delete_result_permanent =
        "Löschen ist endgültig: das Ergebnis und seine Seite verschwinden sofort und lassen sich "
        "nicht wiederherstellen.";
    t.delete_debug_permanent =
        "Löschen ist endgültig: das Debug-Protokoll und seine Seite verschwinden sofort und lassen "
        "sich nicht wiederherstellen.";
    t.delete_no_longer_counts = "Es zählt in keinem Vergleich und keiner Rangliste mehr.";
    t.delete_token_label = "Lösch-Token";
    t.delete_button = "Endgültig löschen";
    t.delete_result_token_note =
        "Das Werkzeug calorimon hat das Lösch-Token beim Senden des Ergebnisses ausgegeben; nur "
        "wer es hat, kann es löschen.";
    t.delete_debug_token_note =
        "Das Werkzeug calorimon hat das Lösch-Token beim Senden des Debug-Protokolls ausgegeben; "
        "nur wer es hat, kann es löschen.";
    t.delete_result_wrong_token =
        "Das ist nicht das Lösch-Token dieses Ergebnisses; nichts wurde gelöscht.";
    t.delete_debug_wrong_token =
        "Das ist nicht das Lösch-Token dieses Debug-Protokolls; nichts wurde gelöscht.";
    t.deleted_title = "Gelöscht";
    t.deleted_result = "Das Ergebnis wurde endgültig gelöscht.";
    t.deleted_debug = "Das Debug-Protokoll wurde endgültig gelöscht.";
    t.delete_this_result = "Dieses Ergebnis löschen";
    // Takes what is being deleted, the test, the time of sending and the cooling, in that order.
    // The second value comes without a hyphen, because "-Test" is in the template.
    t.delete_result_names =
        "Gelöscht wird das Ergebnis von {1} ({2}-Test), gesendet {3}, Kühlung: {4}.";
    t.start_heading = "Den eigenen Rechner messen";
    t.start_what =
        "Das Werkzeug calorimon erkennt CPU und GPU, lastet sie einige Minuten aus und zeichnet "
        "dabei ihre Temperaturen auf, sendet das Ergebnis hierher und zeigt sein Urteil und seinen "
        "Link.";
    t.start_package = "Aus dem Debian-Paket installieren:";
    // Follows on from start_package with a lower-case "oder" and announces two commands, so the
    // commands set beneath it must number exactly two.
    t.start_source = "oder im Quellordner mit zwei Befehlen bauen:";
    t.start_run = "Dann im Terminal starten; es fragt, was getestet werden soll:";
    return t;
}

}  // namespace

// A constexpr variable is const, and at namespace scope that means internal linkage unless an
// earlier declaration says extern. Other source files can use this constant only through such a
// declaration in the header.
constexpr PageTexts kGermanPages = german();
// Works only because the table is a constant expression. The check runs during compilation, costs
// nothing at run time and turns a rejected table into a build error with this message.
static_assert(all_filled(kGermanPages), "every German page text is written");

}  // namespace calorimon::server
