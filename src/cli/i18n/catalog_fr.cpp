// The French catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Fills the French text record during compilation and refuses to build if a text was left out. A
// local Messages begins with empty views, takes a literal for each key and is copied out as the
// constant kFrench, which all_filled then tests field by field. The order of the assignments does
// not affect the result, but it is kept the same as in the other catalogs so that they can be
// compared side by side. The record holds views of literals, so it needs no allocation and no
// clean-up. Texts with several {} slots depend on the order in which the values are supplied.
constexpr Messages french() {
    Messages m{};
    // French puts a space before a colon, question mark or exclamation mark, and the texts follow
    // this throughout. The space belongs to the translation, so code that looks for "invalide:" or
    // trims the labels would not match it.
    m.invalid_test_type = "Type de test invalide '{}'. Utilisez : cpu, gpu ou both";
    // The compiler joins the two adjacent literals into one text with nothing between them. The
    // space after "passive" at the end of the first piece is therefore needed: without it the list
    // would read "passiveou other".
    m.invalid_cooling_type =
        "Type de refroidissement invalide '{}'. Utilisez : stock, air, aio, custom_loop, passive "
        "ou other";
    m.detecting_hardware = "Détection du matériel...";
    m.laptop_detected = "Ordinateur portable détecté";
    m.unknown = "Inconnu";
    m.not_available = "Non disponible";
    m.test_question = "Que souhaitez-vous tester ?";
    m.test_cpu_only = "CPU uniquement";
    m.test_gpu_only = "GPU uniquement";
    m.test_cpu_gpu = "CPU + GPU (recommandé)";
    m.test_choice_prompt = "Entrez votre choix (1/2/3/4)";
    m.duration_question = "Combien de temps le test de stress doit-il durer ?";
    // This half stops at "le temps" and duration_advice_2 carries on with "de monter en régime".
    // The pair reads correctly only when both are shown in this order, and the break can move
    // between them if the wording changes.
    m.duration_advice_1 =
        "Nous recommandons au moins 120 secondes pour laisser au refroidissement le temps";
    m.duration_advice_2 =
        "de monter en régime et d'atteindre des températures réalistes en charge prolongée.";
    m.duration_60 = " 60 secondes  (rapide)";
    m.duration_120 = "120 secondes  (recommandé)";
    m.duration_180 = "180 secondes  (approfondi)";
    m.duration_300 = "300 secondes  (prolongé)";
    m.duration_custom = "Personnalisé";
    // The range covers the four fixed durations, 60, 120, 180 and 300, plus the custom entry,
    // which makes five. Adding a preset means updating this prompt as well as the menu texts.
    m.duration_choice_prompt = "Entrez votre choix (1-5)";
    m.duration_seconds_prompt = "Entrez la durée en secondes :";
    m.duration_minimum = "La durée minimale est de 30 secondes, utilisation de 30s.";
    m.laptop_model_question = "Quel modèle d'ordinateur portable avez-vous ? (facultatif)";
    m.laptop_model_examples = "p. ex. ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "Modèle du portable (Entrée pour passer) :";
    m.cooling_question = "Quel type de refroidissement CPU utilisez-vous ?";
    m.cooling_stock = "Ventirad d'origine";
    m.cooling_air = "Ventirad aftermarket";
    m.cooling_aio = "Refroidissement AIO liquide";
    m.cooling_custom_loop = "Watercooling custom";
    m.cooling_passive = "Passif / Sans ventilateur";
    m.cooling_other = "Autre";
    m.cooling_skip = "Passer";
    // Six numbers stand for the kinds from stock to other. Skipping has no number of its own in
    // this prompt; it is offered through the Enter key, named Entrée on French keyboards.
    m.cooling_choice_prompt = "Entrez votre choix (1-6) ou Entrée pour passer :";
    m.cooler_model_question = "Quel modèle de refroidisseur avez-vous ? (facultatif)";
    m.cooler_model_examples = "p. ex. Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "Modèle du refroidisseur (Entrée pour passer) :";
    m.ambient_question = "Quelle est la température ambiante de la pièce ? (facultatif)";
    m.ambient_hint = "Entrez un nombre en °C ou ajoutez 'f' pour Fahrenheit (p. ex. 22, 72f)";
    m.ambient_prompt = "Température ambiante (Entrée pour passer) :";
    m.ambient_parse_failed = "Température non reconnue, question ignorée.";
    m.phase_idle = "Repos";
    m.phase_load = "Charge";
    m.stress_running = "Lancement du test de stress {} pendant {}s...";
    m.stress_stop_hint = "Appuyez sur Ctrl+C pour arrêter plus tôt.";
    m.cpu_threads_spawned = "{} threads de stress CPU lancés";
    m.gpu_stress_starting = "Lancement du stress GPU (WebGPU sur {})";
    // The slot sits inside parentheses and takes the reason or detail for the missing WebGPU
    // support. An empty value would still leave "()" in the sentence.
    m.gpu_unavailable_fallback = "WebGPU non disponible ({}), utilisation du stress FP sur CPU";
    m.stress_complete = "Terminé !";
    m.summary_title = "RÉSUMÉ DES RÉSULTATS";
    m.summary_cpu_idle = "CPU au repos :";
    m.summary_cpu_load = "CPU en charge :";
    m.summary_gpu_idle = "GPU au repos :";
    m.summary_gpu_load = "GPU en charge :";
    m.summary_cpu_max_usage = "Utilisation max. CPU :";
    m.summary_gpu_max_usage = "Utilisation max. GPU :";
    m.summary_cooling = "Refroidissement :";
    m.summary_laptop = "Portable :";
    m.summary_cooler = "Refroidisseur :";
    m.summary_ambient = "Temp. ambiante :";
    m.cooling_name_stock = "Ventirad d'origine";
    m.cooling_name_air = "Aftermarket air";
    m.cooling_name_aio = "AIO liquide";
    m.cooling_name_custom_loop = "Boucle custom";
    m.cooling_name_passive = "Passif / Sans ventilateur";
    m.cooling_name_other = "Autre";
    m.submitting = "Envoi des résultats...";
    m.submitted = "Envoyé ! Voir les résultats :";
    m.production_unreachable = "API de production injoignable, essai sur localhost...";
    m.submitted_local = "Envoyé au serveur local ! Voir les résultats :";
    m.submit_failed = "Échec de l'envoi :";
    m.not_saved_online =
        "Les résultats sont affichés ci-dessus mais n'ont pas été enregistrés en ligne.";
    m.skipped_no_submit = "Envoi ignoré (option --no-submit).";
    m.submission_rejected = "Envoi refusé :";
    m.done = "Terminé !";
    // The 30 seconds are fixed in this text, while closing_in just below takes its number from a
    // slot. A different waiting time would need this sentence edited in each language, but not the
    // countdown text.
    m.window_closing =
        "La fenêtre se fermera dans 30 secondes. Appuyez sur Ctrl+C pour quitter maintenant.";
    m.closing_in = "Fermeture dans {}s...";
    m.goodbye = "Au revoir !";
    m.opening_browser = "Ouverture des résultats dans votre navigateur...";
    m.test_debug_mode = "Mode débogage (diagnostics uniquement, 30s)";
    m.debug_banner = "\n  ==================== MODE DÉBOGAGE ====================";
    // The capitals in PAS carry the emphasis, as plain text has no other way to stress a word.
    // Keep them when rewording, since the message warns that a diagnostic run leaves no ordinary
    // result.
    m.debug_not_saved =
        "Les résultats ne seront PAS enregistrés dans la base de données principale.";
    m.debug_troubleshooting =
        "  Ceci est une exécution de diagnostic, uniquement pour le dépannage.";
    m.debug_nvidia_smi_found = "nvidia-smi : TROUVÉ";
    m.debug_nvidia_smi_missing =
        "nvidia-smi : INTROUVABLE (lecture de la température du GPU NVIDIA indisponible)";
    m.debug_method_failed = "Échec/indisponible";
    m.debug_stress_starting = "Lancement du test de stress de diagnostic de 30 secondes...";
    m.debug_results_title = "RÉSULTATS DU DIAGNOSTIC (non enregistrés dans la base principale)";
    m.debug_log_submitting = "Envoi du journal de débogage...";
    m.debug_log_available = "Journal de débogage disponible à l'adresse :";
    m.debug_log_failed = "Échec de l'envoi du journal de débogage :";
    // A one-character text, kept in the catalog because the decimal mark depends on the language.
    // With it a value such as 22.5 is written 22,5 in French.
    m.decimal_separator = ",";
    m.tool_timed_out =
        "{} n'a pas répondu à temps et ne sera plus interrogé pendant cette exécution.";
    m.debug_log_skipped = "Envoi du journal de débogage ignoré (option --no-submit).";
    m.answer_not_a_choice = "'{}' ne fait pas partie des choix. Tapez son numéro ou son nom.";
    m.answer_default_used = "Aucune réponse utilisable ; valeur par défaut utilisée.";
    m.duration_out_of_range = "'{}' n'est pas une durée de {} à {} secondes.";
    // The comma does two jobs here: in "22, 22,5, 22°C" the one inside 22,5 is the decimal mark
    // and those followed by a space separate the examples. Removing the spaces would make the list
    // unreadable.
    m.ambient_not_readable = "'{}' n'est pas une température. Tapez par ex. 22, 22,5, 22°C ou 72F.";
    m.ambient_out_of_range = "{}°C est hors de la plage acceptée de {} à {}°C.";
    m.lang_unknown = "Langue inconnue '{}', l'anglais est utilisé.";
    m.stress_stopped = "Arrêté plus tôt.";
    // Elapsed time comes first and planned time second. A run of 120 seconds stopped at 45 reads
    // "Arrêté plus tôt après 45s sur 120s."; with the values swapped it would claim more time than
    // was planned, and nothing at compile time would notice.
    m.summary_stopped_early = "Arrêté plus tôt après {}s sur {}s.";
    m.result_kept = "Le résultat est conservé dans {}";
    m.resend_hint = "Envoyez-le plus tard avec : {}";
    m.result_not_kept = "Le résultat n'a pas pu être conservé : {}";
    m.resend_nothing = "Aucun résultat conservé à envoyer.";
    m.resend_sent = "{} envoyé. Voir sur :";
    // The slot names the kept result, and the closing colon leads into the cause, which is not
    // part of this text. The wording promises that the result is still stored, in contrast to
    // resend_refused, which says that it is deleted.
    m.resend_failed = "Impossible d'envoyer {}, il reste conservé :";
    m.resend_refused = "{} a été refusé et est supprimé :";
    m.open_link_yourself = "Ouvrez le lien ci-dessus dans votre navigateur pour voir le résultat.";
    m.power_needs_root =
        "La puissance du CPU n'est pas enregistrée : ce noyau ne laisse que root lire le compteur "
        "d'énergie RAPL. Lancez calorimon en root (sudo calorimon) pour l'enregistrer.";
    m.summary_cpu_plateau = "Plateau CPU :";
    m.summary_gpu_plateau = "Plateau GPU :";
    m.summary_steady = "Régime stable :";
    m.steady_reached = "atteint";
    m.steady_not_reached = "non atteint";
    // One slot for seconds, placed in the middle of the sentence. The word estimation marks the
    // number as a forecast, so it should survive any shortening of the text.
    m.steady_more_time =
        "non atteint, environ {} secondes de plus probablement nécessaires (estimation)";
    m.summary_cpu_estimate = "Plateau CPU (estimation) :";
    m.steady_in_about = "stable dans environ {} min";
    m.summary_steady_after = "Stable après {} min {} s.";
    m.summary_still_rising = "Encore en hausse à la fin des {} minutes.";
    m.summary_resistance_estimate = "Résistance thermique (estimation) :";
    m.summary_cpu_power = "Puissance CPU :";
    m.summary_gpu_power = "Puissance GPU :";
    m.summary_resistance = "Résistance thermique :";
    m.summary_peak_clock = "Fréquence max. CPU :";
    m.summary_cpu_throttle = "Bridages CPU :";
    m.summary_gpu_throttle = "Bridage thermique GPU :";
    m.summary_fan = "Ventilateur (max.) :";
    // The only slot is the byte count, and the parenthesis explains why the text on screen may
    // look longer than that count: the document is laid out for reading but sent in compact form.
    m.preview_heading =
        "Le document qui serait envoyé, {} octets (mis en forme ici pour la lecture ; il est "
        "envoyé compact) :";
    m.preview_question = "Envoyer ce document ? [o/N] :";
    // The list holds o and oui, separated by a bare comma. It belongs to the question above, whose
    // [o/N] offers o; changing the letter in one place alone would make the prompt advertise an
    // answer that is not listed.
    m.preview_yes_words = "o,oui";
    m.preview_not_sent = "Rien n'a été envoyé.";
    m.delete_hint = "Pour le supprimer, ouvrez {} et saisissez ce jeton de suppression : {}";
    m.redirect_not_sent = "le service a répondu par une redirection vers {} : non envoyé";
    return m;
}

}  // namespace

// Being constexpr, the record is computed by the compiler and needs no start-up code, so other
// static initialisers can read it whatever the order of the source files. The name has internal
// linkage unless an earlier declaration makes it extern.
constexpr Messages kFrench = french();
static_assert(all_filled(kFrench), "every French text is written");

}  // namespace calorimon
