// The pages' German texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

constexpr PageTexts german() {
    PageTexts t{};
    t.language_name = "Deutsch";
    t.decimal_mark = ",";
    t.percent = "{1} %";
    t.quantity = "{1}";
    t.site_tagline = "wie heiß wird es unter Last?";
    t.site_footer =
        "Ergebnisse, gesendet vom Kommandozeilenwerkzeug calorimon. Temperaturen in Grad Celsius.";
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
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} bis {2}";
    t.unknown_cpu = "Unbekannte CPU";
    t.unknown_gpu = "Unbekannte GPU";
    t.result_title = "{1} unter {2}-Last";
    t.result_meta_test = "{1}-Test";
    t.first_invite =
        "Noch hat niemand dies verglichen: Führen Sie <code>calorimon</code> auf einem weiteren "
        "Rechner wie diesem aus, oder erneut nach einem Wechsel der Kühlung, und diese Seite "
        "zeigt, wo jeder Lauf steht.";
    t.not_ranked_heading = "Nicht gewertet";
    t.not_ranked_intro =
        "Dieses Ergebnis wird aufbewahrt und hier gezeigt, aber aus jedem Vergleich "
        "herausgehalten, weil:";
    t.during_run = "Während des Laufs";
    t.chart_caption =
        "Ein Punkt alle {1} s; das schattierte Band ist die letzte Minute, das Plateau, aus dem "
        "die Zahlen oben stammen; Striche darunter markieren Drosselung.";
    t.legend_channel = "Kanal";
    t.legend_min = "Min.";
    t.legend_mean = "Mittel";
    t.legend_max = "Max.";
    t.compare_title_results = "{1} im Vergleich mit anderen Ergebnissen von {2}";
    t.compare_title_laptops = "{1} im Vergleich mit anderen Laptops {2}";
    t.compare_note =
        "Plausible {1}-Tests desselben {2}, {3}, mit Raumtemperatur; dieses Ergebnis zählt nicht "
        "zu den anderen.";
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
    t.standing_sentence =
        "Dieses Ergebnis ({1}): kühler als <strong>{2}</strong> von {3} Ergebnissen.";
    t.too_few_yet =
        "Noch zu wenige Ergebnisse für einen Vergleich: Schauen Sie wieder vorbei, wenn mehr Leute "
        "mit dieser Hardware calorimon ausgeführt haben.";
    t.histogram_resistance = "Wärmewiderstände dieser Gruppe, Klassen zu {1} °C/W";
    t.histogram_rise = "Anstiege über Raumtemperatur dieser Gruppe, Klassen zu {1} °C";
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
    t.figure_resistance = "{1} °C/W {2} ({3} bei {4})";
    t.standing_first = "der erste {1}-Lauf dieser Art hier";
    t.standing_few_one = "erst 1 anderer {1}-Lauf bisher: zu wenige für einen Vergleich";
    t.standing_few = "erst {1} andere {2}-Läufe bisher: zu wenige für einen Vergleich";
    t.standing_cooler = "kühler als {1} von {2} {3}-Läufen ({4})";
    t.sentence_no_temperature =
        "Unter Last wurde keine {1}-Temperatur gelesen, daher kann dieses Ergebnis nicht "
        "verglichen werden.";
    t.sentence_not_ranked = "{1} {2}: {3}.";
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
    t.board_single_note =
        "Läufe ohne Aufzeichnung (ältere Versionen des Werkzeugs): eine Messung am Ende der Last "
        "minus die Raumtemperatur. Nicht vergleichbar mit den Tabellen im eingeschwungenen Zustand "
        "oben.";
    t.board_no_rows = "Noch kein Kühler hat {1} solche Läufe mit dieser CPU.";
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
    t.failed_message =
        "Diese Seite kann gerade nicht erstellt werden; der Fehler liegt bei uns und wurde "
        "protokolliert.";
    t.reason_cpu_idle_above_load = "CPU-Leerlauftemperatur über der Lasttemperatur";
    t.reason_gpu_idle_above_load = "GPU-Leerlauftemperatur über der Lasttemperatur";
    t.reason_ambient_above_cpu_idle = "Raumtemperatur über der CPU-Leerlauftemperatur";
    t.reason_ambient_above_gpu_idle = "Raumtemperatur über der GPU-Leerlauftemperatur";
    t.reason_ambient_outside = "Raumtemperatur außerhalb von {1} bis {2} °C";
    t.reason_no_room =
        "es wurde keine Raumtemperatur angegeben, und ohne sie lassen sich keine zwei Rechner fair "
        "vergleichen";
    return t;
}

}  // namespace

constexpr PageTexts kGermanPages = german();
static_assert(all_filled(kGermanPages), "every German page text is written");

}  // namespace calorimon::server
