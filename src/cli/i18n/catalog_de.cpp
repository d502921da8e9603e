// The German catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Builds the German record during compilation, so no code runs at start-up to fill it and it is
// ready before any other static object needs it. Where a text addresses the user, it uses the
// formal Sie; new texts need the same form to fit in. The {} markers are filled by position, so a
// translation may move words around them but not swap the values they stand for.
constexpr Messages german() {
    Messages m{};
    m.invalid_test_type = "Ungültiger Testtyp '{}'. Verwenden Sie: cpu, gpu oder both";
    // Two literals that the compiler joins. The first ends in a space, without which the text
    // would read "oderother". The cooling types themselves stay in English, as they are the values
    // to type.
    m.invalid_cooling_type =
        "Ungültiger Kühlungstyp '{}'. Verwenden Sie: stock, air, aio, custom_loop, passive oder "
        "other";
    m.detecting_hardware = "Hardware wird erkannt...";
    m.laptop_detected = "Laptop erkannt";
    m.unknown = "Unbekannt";
    m.not_available = "Nicht verfügbar";
    m.test_question = "Was möchten Sie testen?";
    m.test_cpu_only = "Nur CPU";
    m.test_gpu_only = "Nur GPU";
    m.test_cpu_gpu = "CPU + GPU (empfohlen)";
    m.test_choice_prompt = "Bitte wählen Sie (1/2/3/4)";
    m.duration_question = "Wie lange soll der Stresstest laufen?";
    // This and duration_advice_2 are the halves of one sentence: the first ends with a comma and
    // the second goes on in lower case, so they have to be shown together and in this order.
    m.duration_advice_1 =
        "Wir empfehlen mindestens 120 Sekunden, damit Kühlsysteme genug Zeit haben,";
    m.duration_advice_2 = "voll anzulaufen und realistische Dauertemperaturen zu liefern.";
    // The space in front lines the two-digit 60 up with 120, 180 and 300 below.
    m.duration_60 = " 60 Sekunden  (schnell)";
    m.duration_120 = "120 Sekunden  (empfohlen)";
    m.duration_180 = "180 Sekunden  (gründlich)";
    m.duration_300 = "300 Sekunden  (erweitert)";
    m.duration_custom = "Benutzerdefiniert";
    // Five numbers: the four fixed durations and the custom one.
    m.duration_choice_prompt = "Bitte wählen Sie (1-5)";
    m.duration_seconds_prompt = "Geben Sie die Dauer in Sekunden ein:";
    // The minimum appears twice as plain text, so both places need editing if it changes.
    m.duration_minimum = "Die Mindestdauer beträgt 30 Sekunden, es werden 30s verwendet.";
    m.laptop_model_question = "Welches Laptop-Modell haben Sie? (optional)";
    m.laptop_model_examples = "z. B. ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "Laptop-Modell (Eingabetaste zum Überspringen):";
    m.cooling_question = "Welche Art von CPU-Kühlung verwenden Sie?";
    m.cooling_stock = "Standard-Kühler";
    m.cooling_air = "Aftermarket-Luftkühler";
    m.cooling_aio = "AIO-Wasserkühlung";
    m.cooling_custom_loop = "Custom-Wasserkreislauf";
    m.cooling_passive = "Passiv / Lüfterlos";
    m.cooling_other = "Andere";
    m.cooling_skip = "Überspringen";
    // The numbers cover the six cooling types, while skipping is done with the Enter key and has
    // no number here.
    m.cooling_choice_prompt =
        "Bitte wählen Sie (1-6) oder drücken Sie die Eingabetaste zum Überspringen:";
    m.cooler_model_question = "Welches Kühlermodell haben Sie? (optional)";
    m.cooler_model_examples = "z. B. Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "Kühlermodell (Eingabetaste zum Überspringen):";
    m.ambient_question = "Wie hoch ist Ihre Raumtemperatur? (optional)";
    // The f changes how the number is read: 72f is (72 - 32) * 5 / 9, about 22°C, so both examples
    // describe nearly the same room.
    m.ambient_hint =
        "Geben Sie eine Zahl in °C ein oder hängen Sie 'f' für Fahrenheit an (z. B. 22, 72f)";
    m.ambient_prompt = "Raumtemperatur (Eingabetaste zum Überspringen):";
    m.ambient_parse_failed = "Temperatur konnte nicht gelesen werden, wird übersprungen.";
    m.phase_idle = "Leerlauf";
    m.phase_load = "Last";
    m.stress_running = "{} Stresstest läuft für {}s...";
    m.stress_stop_hint = "Drücken Sie Strg+C, um vorzeitig abzubrechen.";
    m.cpu_threads_spawned = "{} CPU-Stressthreads gestartet";
    m.gpu_stress_starting = "GPU-Stress wird gestartet (WebGPU auf {})";
    // The {} stands in brackets for the reason, so the sentence stays whole whatever the length of
    // that reason.
    m.gpu_unavailable_fallback = "WebGPU nicht verfügbar ({}), verwende CPU-basierten FP-Stress";
    m.stress_complete = "Abgeschlossen!";
    m.summary_title = "ERGEBNISÜBERSICHT";
    m.summary_cpu_idle = "CPU im Leerlauf:";
    m.summary_cpu_load = "CPU unter Last:";
    m.summary_gpu_idle = "GPU im Leerlauf:";
    m.summary_gpu_load = "GPU unter Last:";
    m.summary_cpu_max_usage = "Max. CPU-Auslastung:";
    m.summary_gpu_max_usage = "Max. GPU-Auslastung:";
    m.summary_cooling = "Kühlung:";
    m.summary_laptop = "Laptop:";
    // In UTF-8 the ü takes two bytes, so this label has 7 characters but 8 bytes. Code that lines
    // labels up has to count characters, not bytes.
    m.summary_cooler = "Kühler:";
    m.summary_ambient = "Raumtemperatur:";
    m.cooling_name_stock = "Standard-Kühler";
    m.cooling_name_air = "Aftermarket-Luft";
    // Shorter than the menu entry cooling_aio; the two sets of names are separate fields and can
    // be changed independently.
    m.cooling_name_aio = "AIO-Flüssig";
    m.cooling_name_custom_loop = "Custom-Kreislauf";
    m.cooling_name_passive = "Passiv / Lüfterlos";
    m.cooling_name_other = "Andere";
    m.submitting = "Ergebnisse werden übermittelt...";
    m.submitted = "Übermittelt! Ansehen unter:";
    m.production_unreachable = "Produktions-API nicht erreichbar, localhost wird versucht...";
    m.submitted_local = "An den lokalen Server übermittelt! Ansehen unter:";
    m.submit_failed = "Übermittlung fehlgeschlagen:";
    m.not_saved_online = "Die Ergebnisse wurden oben angezeigt, aber nicht online gespeichert.";
    m.skipped_no_submit = "Übermittlung übersprungen (Option --no-submit).";
    m.submission_rejected = "Übermittlung abgelehnt:";
    m.done = "Fertig!";
    // The 30 seconds are fixed text, whereas closing_in takes its seconds as an argument.
    m.window_closing =
        "Das Fenster wird in 30 Sekunden geschlossen. Drücken Sie Strg+C, um sofort zu beenden.";
    m.closing_in = "Schließt in {}s...";
    m.goodbye = "Auf Wiedersehen!";
    m.opening_browser = "Ergebnisse werden in Ihrem Browser geöffnet...";
    m.test_debug_mode = "Debug-Modus (nur Diagnose, 30s)";
    m.debug_banner = "\n  ==================== DEBUG-MODUS ====================";
    m.debug_not_saved = "Die Ergebnisse werden NICHT in der Hauptdatenbank gespeichert.";
    m.debug_troubleshooting = "  Dies ist ein Diagnoselauf, nur zur Fehlersuche.";
    m.debug_nvidia_smi_found = "nvidia-smi: GEFUNDEN";
    m.debug_nvidia_smi_missing =
        "nvidia-smi: NICHT GEFUNDEN (Temperatur von NVIDIA-GPUs nicht auslesbar)";
    m.debug_method_failed = "Fehlgeschlagen/nicht verfügbar";
    m.debug_stress_starting = "30-sekündiger Diagnose-Stresstest wird gestartet...";
    m.debug_results_title = "DIAGNOSEERGEBNISSE (nicht in der Hauptdatenbank gespeichert)";
    m.debug_log_submitting = "Debug-Protokoll wird übermittelt...";
    m.debug_log_available = "Debug-Protokoll verfügbar unter:";
    m.debug_log_failed = "Debug-Protokoll konnte nicht übermittelt werden:";
    // German writes decimals with a comma, so 22.5 is meant to appear as 22,5, the form
    // ambient_not_readable also shows.
    m.decimal_separator = ",";
    // The single {} takes the program's name, which is how GiveUpAfterTimeout fills its notice.
    m.tool_timed_out =
        "{} hat nicht rechtzeitig geantwortet und wird in diesem Lauf nicht mehr abgefragt.";
    m.debug_log_skipped = "Übermittlung des Debug-Protokolls übersprungen (Option --no-submit).";
    m.answer_not_a_choice =
        "'{}' ist keine der Auswahlmöglichkeiten. Geben Sie die Nummer oder den Namen ein.";
    m.answer_default_used = "Keine verwendbare Antwort; der Standardwert wird verwendet.";
    m.duration_out_of_range = "'{}' ist keine Dauer von {} bis {} Sekunden.";
    // Commas do two jobs here: 22,5 is one number, while the other commas separate the examples.
    m.ambient_not_readable =
        "'{}' ist keine Temperatur. Geben Sie z. B. 22, 22,5, 22°C oder 72F ein.";
    m.ambient_out_of_range = "{}°C liegt außerhalb des zulässigen Bereichs von {} bis {}°C.";
    m.lang_unknown = "Unbekannte Sprache '{}', Englisch wird verwendet.";
    m.stress_stopped = "Vorzeitig beendet.";
    // The elapsed time comes first and the planned time second: a 120-second test stopped at 45
    // reads "Nach 45s von 120s".
    m.summary_stopped_early = "Nach {}s von {}s vorzeitig beendet.";
    m.result_kept = "Das Ergebnis wird aufbewahrt in {}";
    m.resend_hint = "Senden Sie es später mit: {}";
    m.result_not_kept = "Das Ergebnis konnte nicht aufbewahrt werden: {}";
    m.resend_nothing = "Keine aufbewahrten Ergebnisse zu senden.";
    m.resend_sent = "{} gesendet. Ansehen unter:";
    m.resend_failed = "{} konnte nicht gesendet werden und bleibt aufbewahrt:";
    m.resend_refused = "{} wurde abgelehnt und wird entfernt:";
    m.open_link_yourself = "Öffnen Sie den obigen Link in Ihrem Browser, um das Ergebnis zu sehen.";
    // Three joined pieces; the spaces that end the first two keep "den RAPL" and "sie
    // aufzuzeichnen" apart.
    m.power_needs_root =
        "Die CPU-Leistung wird nicht aufgezeichnet: Dieser Kernel lässt nur root den "
        "RAPL-Energiezähler lesen. Starten Sie calorimon als root (sudo calorimon), um sie "
        "aufzuzeichnen.";
    m.summary_cpu_plateau = "CPU-Plateau:";
    m.summary_gpu_plateau = "GPU-Plateau:";
    m.summary_steady = "Beharrungszustand:";
    m.steady_reached = "erreicht";
    m.steady_not_reached = "nicht erreicht";
    m.steady_more_time = "nicht erreicht, voraussichtlich noch etwa {} Sekunden nötig (Schätzung)";
    m.summary_cpu_estimate = "CPU-Plateau (Schätzung):";
    m.steady_in_about = "stabil in etwa {} min";
    // Takes whole minutes and then the seconds left over, so 95 seconds is passed as 1 and 35.
    m.summary_steady_after = "Stabil nach {} min {} s.";
    m.summary_still_rising = "Steigt noch, als die {} Minuten um waren.";
    m.summary_resistance_estimate = "Wärmewiderstand (Schätzung):";
    m.summary_cpu_power = "CPU-Leistung:";
    m.summary_gpu_power = "GPU-Leistung:";
    m.summary_resistance = "Wärmewiderstand:";
    m.summary_peak_clock = "Max. CPU-Takt:";
    m.summary_cpu_throttle = "CPU-Drosselungen:";
    m.summary_gpu_throttle = "Thermische GPU-Drosselung:";
    m.summary_fan = "Lüfter (max.):";
    m.preview_heading =
        "Das Dokument, das gesendet würde, {} Bytes (hier zum Lesen eingerückt; gesendet wird es "
        "kompakt):";
    m.preview_question = "Dieses Dokument senden? [j/N]:";
    // The answers that count as yes, separated by a comma with no space. They have to include the
    // j that preview_question offers; its capital N marks no as the default by the usual prompt
    // convention.
    m.preview_yes_words = "j,ja";
    m.preview_not_sent = "Es wurde nichts gesendet.";
    m.delete_hint = "Zum Löschen {} öffnen und diesen Löschschlüssel eingeben: {}";
    // Starts in lower case because it is a clause to follow other words, not a sentence of its
    // own.
    m.redirect_not_sent = "der Dienst antwortete mit einer Weiterleitung nach {}: nicht gesendet";
    return m;
}

}  // namespace

constexpr Messages kGerman = german();
// The check runs on the finished constant, so a text left unassigned in german() shows up as a
// compile error and not as a blank in the output.
static_assert(all_filled(kGerman), "every German text is written");

}  // namespace calorimon
