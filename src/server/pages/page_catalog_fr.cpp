// The pages' French texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Builds the French wording of the site's pages as one PageTexts value, entirely at compile time.
// french() starts from an empty table, assigns one string literal per member and returns it;
// kFrenchPages stores the result and the static_assert after it then inspects that constant. No
// sentence is assembled here: a literal carries numbered slots such as {1} and {2}, to be replaced
// when a page is written, and some texts are fragments worded to fit another text's slot. A change
// to one literal can therefore break the grammar of a sentence elsewhere in the table.
constexpr PageTexts french() {
    // The braces initialise the whole table, so a member left out below has a defined default
    // value and not an indeterminate one. The constant expression needs that, and all_filled can
    // then look at such a member.
    PageTexts t{};
    t.language_name = "Français";
    t.decimal_mark = ",";
    // French puts a space before the percent sign: 85 becomes "85 %", where the Korean table
    // writes "85%". The sign belongs to this text, so {1} is the bare number.
    t.percent = "{1} %";
    // This pattern and client_name add nothing to the value in French, yet they need their {1}: a
    // literal without the slot would lose the value.
    t.quantity = "{1}";
    t.client_name = "{1}";
    t.site_tagline = "jusqu'où chauffe-t-il sous charge ?";
    // The compiler joins neighbouring literals with nothing between them, so a piece that breaks
    // off between two words ends in a space. Without the one after "degrés" the footer would read
    // "degrésCelsius". The same holds for the other split texts below.
    t.site_footer =
        "Résultats envoyés par l'outil en ligne de commande calorimon. Températures en degrés "
        "Celsius.";
    t.site_open_data =
        "Tous les résultats sont des données ouvertes, dans le domaine public (CC0 1.0) : "
        "téléchargement et licence.";
    t.language_label = "Langue";
    t.not_measured = "non mesuré";
    t.not_given = "non indiqué";
    t.cooling_stock = "ventirad d'origine";
    t.cooling_air = "ventirad";
    t.cooling_aio = "watercooling tout-en-un";
    t.cooling_custom_loop = "watercooling personnalisé";
    t.cooling_passive = "passif (sans ventilateur)";
    t.cooling_other = "autre refroidissement";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU et GPU";
    t.duration_seconds = "{1} s";
    t.duration_minutes = "{1} min";
    t.duration_hours = "{1} h";
    // Both numbers are bare and the units stand in the text: 1 and 30 give "1 h 30 min".
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} à {2}";
    t.unknown_cpu = "CPU inconnu";
    t.unknown_gpu = "GPU inconnu";
    t.result_title = "{1} sous charge {2}";
    t.result_meta_test = "test {1}";
    // The code tags are part of the text, so it has to reach the page as HTML; escaped as plain
    // text, it would show the reader the tags themselves. standing_sentence and debug_meta hold
    // markup too.
    t.first_invite =
        "Personne n'a encore comparé ceci : lancez <code>calorimon</code> sur une autre machine "
        "comme celle-ci, ou à nouveau après avoir changé le refroidissement, et cette page "
        "montrera où se situe chaque exécution.";
    t.not_ranked_heading = "Non classé";
    // Ends in "parce que :" so that the reason_ texts further down can complete the sentence. They
    // fit because they start in lower case and have no full stop.
    t.not_ranked_intro =
        "Ce résultat est conservé et affiché ici, mais exclu de toute comparaison, parce que :";
    t.during_run = "Pendant l'exécution";
    // {1} is a bare number of seconds, since the unit follows it. The one-minute plateau is fixed
    // in the wording here, in chart_aria and in board_rise_note, so a plateau of another length
    // needs those texts changed together.
    t.chart_caption =
        "Un point toutes les {1} s ; la bande ombrée est la dernière minute, le plateau dont sont "
        "tirés les chiffres ci-dessus ; les traits en dessous marquent le bridage.";
    t.legend_channel = "Canal";
    t.legend_min = "Min.";
    t.legend_mean = "Moyenne";
    t.legend_max = "Max.";
    t.compare_title_results = "{1} comparé aux autres résultats {2}";
    t.compare_title_laptops = "{1} comparé aux autres portables {2}";
    // {2} follows "du même", which demands a masculine noun. same_laptop_model and same_part_model
    // both supply one: with CPU the second gives "modèle de CPU", and the line begins "Tests CPU
    // plausibles du même modèle de CPU".
    t.compare_note =
        "Tests {1} plausibles du même {2}, {3}, avec une température ambiante ; ce résultat n'est "
        "pas compté parmi les autres.";
    t.same_laptop_model = "modèle de portable";
    t.same_part_model = "modèle de {1}";
    t.cohort_all = "Tous refroidissements";
    t.cohort_same_cooling = "Même refroidissement : {1}";
    t.other_results = "{1} autres résultats";
    t.confidence_few = "trop peu pour comparer";
    t.confidence_rough = "approximatif";
    t.confidence_solid = "fiable";
    t.ranked_resistance = "résistance thermique {1}";
    t.ranked_rise = "élévation au-dessus de l'ambiante {1}";
    // {2} is how much of the {3} results ran warmer than this one, set in bold. The sentence
    // claims "plus frais", so a share counted the other way round would reverse its meaning.
    t.standing_sentence =
        "Ce résultat ({1}) : plus frais que <strong>{2}</strong> des {3} résultats.";
    t.too_few_yet =
        "Trop peu de résultats pour comparer pour l'instant : revenez quand davantage de personnes "
        "ayant ce matériel auront lancé calorimon.";
    // {1} is the width of one class, not a measured value; with 0,05 the title ends in "classes de
    // 0,05 °C/W". It has no full stop, which lets histogram_aria and histogram_caption continue
    // after it.
    t.histogram_resistance = "Résistances thermiques de cette cohorte, classes de {1} °C/W";
    t.histogram_rise =
        "Élévations au-dessus de la température ambiante de cette cohorte, classes de {1} °C";
    t.histogram_aria = "{1}, ce résultat marqué";
    t.histogram_caption = "{1} ; la ligne marque ce résultat.";
    t.runs_heading = "Exécutions de cette machine";
    t.runs_note =
        "Chaque exécution d'un même test face à la précédente : une élévation plus faible "
        "au-dessus de l'ambiante signifie un fonctionnement plus frais.";
    t.column_date = "Date";
    t.column_test = "Test";
    t.column_cooler = "Refroidisseur";
    t.column_room = "Ambiante";
    t.column_plateau = "Plateau";
    t.column_rise = "Élévation";
    t.column_change = "Évolution";
    t.this_run = "{1} (cette exécution)";
    t.change_first = "première";
    t.temperatures_heading = "Températures";
    t.column_idle = "Au repos";
    t.column_load = "En charge";
    t.column_rise_idle = "Élévation depuis le repos";
    t.column_rise_room = "Élévation au-dessus de l'ambiante";
    t.column_peak_usage = "Utilisation maximale";
    t.machine_heading = "Machine";
    t.fact_cpu_cores = "Cœurs CPU";
    t.fact_video_memory = "Mémoire vidéo";
    t.fact_os = "Système d'exploitation";
    t.fact_device = "Appareil";
    t.fact_laptop_model = "Modèle de portable";
    t.fact_cooling = "Refroidissement";
    t.fact_cooler_model = "Modèle de refroidisseur";
    t.fact_room = "Température ambiante";
    t.fact_cpu_sensor = "Capteur CPU";
    t.fact_gpu_sensor = "Capteur GPU";
    // Tells readers what the tool sends and what it leaves out. The wording is fixed and has no
    // slot, so it follows a change in the data sent only when somebody edits it, in each language.
    t.sent_note =
        "Envoyé : modèles du matériel, système d'exploitation, refroidissement, températures, "
        "relevé de la charge et version de l'outil. Non envoyé : nom de la machine, nom "
        "d'utilisateur, numéros de série, adresses. L'identifiant de session est une empreinte et "
        "n'est jamais affiché.";
    // The reading_at_ texts are phrases that follow a figure, as in "65 °C en régime permanent",
    // the shape of figure_reading. From reading_steady on, the same four cases are put as plural
    // noun phrases that can stand alone.
    t.reading_at_steady = "en régime permanent";
    t.reading_at_unsteady = "en cours de montée en température";
    t.reading_at_single = "à la fin de la charge";
    t.reading_at_board = "sur un capteur de la carte mère";
    t.reading_steady = "exécutions en régime permanent (la température s'était stabilisée)";
    t.reading_unsteady = "exécutions dont la température montait encore à la fin";
    t.reading_single = "relevés uniques à la fin de la charge (sans enregistrement)";
    t.reading_board = "relevés d'un capteur de la carte mère, pas dans le composant";
    t.figure_reading = "{1} {2}";
    t.rise_over_room = "{1} au-dessus d'une ambiante de {2}";
    // The "à" between {3} and {4} means "at", not "to" as in range_to; the Korean text shows it by
    // putting {4} first with a particle for "at". A rise of 45 °C at 90 W would read "0,5 °C/W en
    // régime permanent (45 °C à 90 W)".
    t.figure_resistance = "{1} °C/W {2} ({3} à {4})";
    t.standing_first = "la première exécution {1} de ce type ici";
    // In this singular text {1} is the test kind, because the count is spelled out as "une seule".
    // In standing_few {1} is the count and the kind moves to {2}, so the two need different
    // arguments.
    t.standing_few_one = "une seule autre exécution {1} pour l'instant : trop peu pour comparer";
    t.standing_few = "seulement {1} autres exécutions {2} pour l'instant : trop peu pour comparer";
    t.standing_cooler = "plus frais que {1} des {2} exécutions {3} ({4})";
    t.sentence_no_temperature =
        "Aucune température {1} n'a été relevée en charge, ce résultat ne peut donc pas être "
        "comparé.";
    t.sentence_not_ranked = "{1} {2} : {3}.";
    // {1} is used twice: CPU opens the sentence and returns in "le modèle de CPU".
    // sentence_not_ranked is the general form, whose {3} can take a reason such as
    // not_ranked_no_room; the full stop comes from the sentence, not from the reason.
    t.sentence_unknown_model = "{1} {2} : non classé, car le modèle de {1} est inconnu.";
    t.sentence_ranked = "{1} : {2}.";
    t.not_ranked_implausible = "non classé, car le résultat semble invraisemblable";
    t.not_ranked_no_room = "non classé, car aucune température ambiante n'a été indiquée";
    t.explain_no_room =
        "Une température seule en dit autant sur la pièce que sur le refroidissement ; les "
        "résultats ne sont donc classés que selon leur élévation au-dessus de l'ambiante.";
    t.explain_implausible =
        "Les relevés qui ne peuvent pas tous être justes sont conservés, mais jamais classés.";
    // Worked through: 45 °C above the room at 90 W is 45 / 90 = 0,5 °C/W. A cooler with 0,4 °C/W
    // at the same power holds the part 36 °C above the room, which is why lower is better.
    t.explain_resistance =
        "Les °C/W sont l'élévation au-dessus de l'ambiante par watt consommé par le composant : "
        "plus c'est bas, mieux c'est, et contrairement à la température brute, cela ne dépend ni "
        "de la pièce ni de la puissance fournie au composant.";
    t.explain_rise =
        "L'élévation au-dessus de l'ambiante est la température du composant moins celle de la "
        "pièce : contrairement à la température brute, elle ne flatte pas une pièce froide et ne "
        "pénalise pas une pièce chaude.";
    t.chart_temperature = "Température";
    t.chart_power = "Puissance";
    t.chart_cpu_clock = "Fréquence CPU";
    t.chart_cpu_temperature = "Température CPU";
    t.chart_gpu_temperature = "Température GPU";
    t.chart_cpu_power = "Puissance du package CPU";
    t.chart_gpu_power = "Puissance GPU";
    t.chart_plateau = "plateau";
    t.chart_throttle = "bridage";
    t.chart_cpu_throttle = "Événements de bridage CPU";
    t.chart_gpu_throttled = "GPU bridé";
    t.chart_share_of_time = "{1} du temps";
    t.chart_aria =
        "Enregistrement de la charge sur {1} : {2} ; les 60 dernières secondes ombrées comme "
        "plateau";
    t.coolers_title = "Refroidisseurs pour {1}";
    t.coolers_description =
        "De combien chaque refroidisseur laisse le {1} monter au-dessus de la température ambiante "
        "en charge, par résistance thermique et par élévation.";
    t.coolers_note =
        "Dans quelle mesure chaque refroidisseur maintient ce CPU près de la température ambiante "
        "en charge, d'après les tests CPU et CPU-et-GPU plausibles de PC de bureau qui indiquent "
        "la température ambiante. Le plus frais en premier.";
    t.board_resistance = "Par résistance thermique";
    // {1} is the smallest number of runs that puts a cooler in the table. board_rise_note and
    // board_no_rows state such a minimum too, so they have to be given the number the selection
    // really uses.
    t.board_resistance_note =
        "Exécutions en régime permanent dont la puissance du CPU est connue : degrés au-dessus de "
        "l'ambiante par watt, plus c'est bas, mieux c'est. Refroidisseurs avec au moins {1} "
        "exécutions de ce type.";
    t.board_rise = "Par élévation au-dessus de l'ambiante en régime permanent";
    t.board_rise_note =
        "Exécutions en régime permanent : la température du CPU sur la dernière minute moins celle "
        "de la pièce. Refroidisseurs avec au moins {1} exécutions de ce type.";
    t.board_single = "Relevés uniques";
    // The steady tables are said to be "ci-dessus", so this note is only right while the table of
    // single readings stands below them.
    t.board_single_note =
        "Exécutions sans enregistrement (anciennes versions de l'outil) : un relevé à la fin de la "
        "charge moins la température ambiante. Non comparables avec les tableaux en régime "
        "permanent ci-dessus.";
    t.board_no_rows = "Aucun refroidisseur n'a encore {1} exécutions de ce type avec ce CPU.";
    t.board_shown = "Les {1} refroidissements à la médiane la plus basse sur {2} sont affichés.";
    t.column_cooling = "Refroidissement";
    t.column_runs = "Exécutions";
    t.column_median_resistance = "°C/W médian";
    t.column_median_rise = "Élévation médiane";
    // IQR is the interquartile range, the span of the middle half of the values; groups_note calls
    // it "la moitié centrale". With quartiles of 40 and 52 °C it is 12 °C wide.
    t.column_spread = "Dispersion (IQR)";
    t.column_other_rise = "Élévation médiane (exécutions)";
    t.column_other_resistance = "°C/W médian (exécutions)";
    t.debug_title = "Journal de diagnostic";
    t.debug_meta =
        "Envoyé par calorimon {1} après une exécution de diagnostic (<code>--test debug</code>)";
    t.debug_description =
        "Ce que l'outil calorimon a vu des capteurs et de la charge d'une machine, tel qu'il l'a "
        "envoyé.";
    t.not_found = "Introuvable";
    t.no_result = "Aucun résultat ne porte cet identifiant.";
    t.no_debug_log = "Aucun journal de diagnostic ne porte cet identifiant.";
    t.not_a_cpu = "Ceci n'est pas l'adresse d'un modèle de CPU.";
    // Three failures are kept apart for the reader: a busy service, a results database that cannot
    // be reached, and a page that cannot be produced. failed_message also says the error was
    // logged, so the code that shows it has to have done that.
    t.busy_heading = "Occupé";
    t.busy_message = "Le service est occupé pour le moment ; réessayez dans un instant.";
    t.unavailable_heading = "Réessayez bientôt";
    t.unavailable_message =
        "La base de résultats est injoignable pour le moment ; réessayez dans quelques secondes.";
    t.failed_heading = "Une erreur s'est produite";
    t.failed_message =
        "Cette page ne peut pas être produite pour le moment ; l'erreur vient de nous et a été "
        "consignée.";
    // The idle and ambient reasons rest on a fixed physical order: a part under load is warmer
    // than at rest, and at rest no colder than the room. A record with 50 °C idle and 45 °C under
    // load breaks the first rule.
    t.reason_cpu_idle_above_load = "température du CPU au repos supérieure à celle en charge";
    t.reason_gpu_idle_above_load = "température du GPU au repos supérieure à celle en charge";
    t.reason_ambient_above_cpu_idle = "température ambiante supérieure à celle du CPU au repos";
    t.reason_ambient_above_gpu_idle = "température ambiante supérieure à celle du GPU au repos";
    t.reason_ambient_outside = "température ambiante hors de l'intervalle {1} à {2} °C";
    t.reason_no_room =
        "aucune température ambiante n'a été indiquée, et sans elle deux machines ne peuvent pas "
        "être comparées équitablement";
    t.column_newest_run = "Dernière exécution";
    t.groups_title = "Par test et type de mesure";
    // The quoted « Dernière exécution » is the heading in column_newest_run, copied by hand. If
    // that heading is reworded, this sentence has to change with it, or it names a column that
    // readers cannot find.
    t.groups_note =
        "Par test et type de mesure : les résultats, leur élévation médiane au-dessus de la "
        "température ambiante avec sa dispersion (la moitié centrale), et le °C par watt médian "
        "de ceux dont la puissance a été mesurée. « Dernière exécution » renvoie à la plus "
        "récente de la ligne parmi les derniers résultats ci-dessous.";
    t.column_part = "Composant";
    t.column_reading = "Mesure";
    t.newest_results = "Résultats les plus récents";
    t.every_cpu_model = "Tous les modèles de CPU";
    t.every_gpu_model = "Tous les modèles de GPU";
    t.every_laptop_model = "Tous les modèles de portable";
    t.compare_with_previous = "Comparer cette exécution à la précédente";
    // {1} is a counted phrase, not a number: plausible_many with 12 gives "12 résultats
    // plausibles", and the line then opens "12 résultats plausibles de ce CPU". board_note_gpu and
    // board_note_laptop are built the same way.
    t.cpu_results_note = "{1} de ce CPU, issus de tests qui l'ont chargé, portables compris.";
    t.no_cpu_result_yet = "Aucun résultat plausible pour ce CPU pour l'instant.";
    t.board_note_gpu =
        "{1} de ce modèle de GPU, issus de tests qui ont chargé le GPU. Chaque résultat mène à sa "
        "page, où il est comparé à des résultats semblables.";
    t.board_note_laptop =
        "{1} de ce modèle de portable, quel que soit le composant chargé. Chaque résultat mène à "
        "sa page, où il est comparé à des résultats semblables.";
    t.no_model_result_yet = "Aucun résultat plausible pour ce modèle pour l'instant.";
    t.model_description =
        "Résultats du {1} envoyés par l'outil calorimon : de combien il dépasse la température "
        "ambiante sous charge.";
    t.laptop_title = "Portable {1}";
    // French changes both noun and adjective with the number, hence a text for one and a text for
    // several. By French usage zero goes with the singular: "0 résultat plausible".
    t.plausible_one = "{1} résultat plausible";
    t.plausible_many = "{1} résultats plausibles";
    t.results_one = "{1} résultat";
    t.results_many = "{1} résultats";
    t.kind_cpu = "CPU";
    t.kind_gpu = "GPU";
    t.kind_laptop = "portable";
    t.kind_cpus = "CPU";
    t.kind_gpus = "GPU";
    t.kind_laptops = "Portables";
    t.most_tested_cpus = "CPU les plus testés";
    t.most_tested_gpus = "GPU les plus testés";
    t.most_tested_laptops = "Portables les plus testés";
    t.no_results_cpu = "Aucun résultat de CPU pour l'instant.";
    t.no_results_gpu = "Aucun résultat de GPU pour l'instant.";
    t.no_results_laptop = "Aucun résultat de portable pour l'instant.";
    // {1} takes the order of the list from order_by_name or order_by_count, which bring their own
    // wording: "par nom" or "les plus testés d'abord".
    t.list_note_cpu = "Tous les modèles de CPU ayant des résultats plausibles, {1}.";
    t.list_note_gpu = "Tous les modèles de GPU ayant des résultats plausibles, {1}.";
    t.list_note_laptop = "Tous les modèles de portable ayant des résultats plausibles, {1}.";
    t.list_empty_cpu = "Aucun modèle de CPU n'a encore de résultats.";
    t.list_empty_gpu = "Aucun modèle de GPU n'a encore de résultats.";
    t.list_empty_laptop = "Aucun modèle de portable n'a encore de résultats.";
    t.list_about_cpu =
        "Tous les modèles de CPU ayant des résultats envoyés par l'outil calorimon, et combien.";
    t.list_about_gpu =
        "Tous les modèles de GPU ayant des résultats envoyés par l'outil calorimon, et combien.";
    t.list_about_laptop =
        "Tous les modèles de portable ayant des résultats envoyés par l'outil calorimon, et "
        "combien.";
    t.no_model_cpu = "Aucun résultat plausible de ce modèle de CPU n'a encore été envoyé.";
    t.no_model_gpu = "Aucun résultat plausible de ce modèle de GPU n'a encore été envoyé.";
    t.no_model_laptop = "Aucun résultat plausible de ce modèle de portable n'a encore été envoyé.";
    t.order_by_name = "par nom";
    t.order_by_count = "les plus testés d'abord";
    // Here "par" belongs to the sentence, so the slots take sort_name and sort_count, which lack
    // it. order_by_name would give "Trier par par nom".
    t.sort_sentence = "Trier par {1} ou par {2}.";
    t.sort_name = "nom";
    t.sort_count = "nombre de résultats";
    t.column_model = "Modèle";
    t.column_results = "Résultats";
    t.column_kind = "Type";
    t.column_temperature = "Température";
    t.page_previous = "Page précédente";
    t.page_next = "Page suivante";
    t.page_number = "Page {1}";
    t.list_page_title = "{1}, page {2}";
    t.home_title = "Résultats thermiques de CPU, GPU et portables";
    t.home_description =
        "De combien CPU, GPU et portables dépassent la température ambiante sous charge, d'après "
        "les résultats envoyés par l'outil calorimon, comparés modèle par modèle.";
    t.home_heading = "Jusqu'où chauffe-t-il sous charge ?";
    t.home_intro =
        "Calorimon est un outil en ligne de commande qui charge le CPU ou le GPU d'une machine un "
        "moment et mesure de combien sa température dépasse celle de la pièce. Ce site garde les "
        "résultats envoyés et compare chacun à ceux du même modèle et du même refroidissement.";
    t.results_so_far = "Résultats à ce jour";
    t.latest_results = "Derniers résultats";
    t.no_result_yet = "Aucun résultat n'a encore été envoyé.";
    t.search_title = "Chercher des modèles";
    t.search_result_title = "Recherche : {1}";
    t.search_description =
        "Trouvez les modèles de CPU, de GPU et de portable ayant des résultats envoyés par l'outil "
        "calorimon.";
    t.search_label = "Chercher des modèles de CPU, de GPU et de portable";
    t.search_button = "Chercher";
    t.search_found = "{1} modèles dont le nom contient « {2} », les plus testés d'abord.";
    // {1} appears twice because the number listed and the limit are the same once the list is cut:
    // with 50, "50 modèles" and "les 50 premiers". {2} is the search text here and in
    // search_found, but in search_none it is {1}, as no count is needed there.
    t.search_found_capped =
        "{1} modèles dont le nom contient « {2} » (les {1} premiers ; essayez un texte plus long), "
        "les plus testés d'abord.";
    t.search_none = "Aucun nom de modèle ne contient « {1} ».";
    t.nav_home = "Accueil";
    t.nav_search = "Recherche";
    t.no_page = "Il n'y a aucune page à cette adresse.";
    t.no_list_page = "La liste n'a pas cette page.";
    t.not_a_comparison = "Pas une comparaison";
    // The limits two and four and the path /compare/ are written out, with no slot to carry them.
    // If the accepted number of results or the route changes, the text does not follow by itself.
    t.compare_count_refused =
        "Une comparaison prend de deux à quatre résultats : leurs identifiants après /compare/, "
        "séparés par des barres obliques.";
    t.compare_segment_not_id = "Le segment {1} de l'adresse n'est pas un identifiant de résultat.";
    t.compare_named_twice =
        "Le résultat {1} est nommé deux fois : comparez chaque résultat une seule fois.";
    t.no_result_with_id = "Aucun résultat n'a l'identifiant {1}.";
    t.no_result_with_ids = "Aucun résultat n'a les identifiants {1}.";
    t.chart_overlay_aria =
        "Températures de {1} exécutions au fil du temps, chacune depuis son début ; la plus longue "
        "{2}";
    t.overlay_cpu_line = "Résultat {1} : température du CPU";
    t.overlay_gpu_line = "Résultat {1} : température du GPU";
    // The slots are the line's name, its lowest and highest value and the mean. A line from 38 to
    // 72 °C could read "Résultat 1 : température du CPU : 38 °C à 72 °C, moyenne 66 °C".
    t.overlay_key = "{1} : {2} à {3}, moyenne {4}";
    // Result 1 is the baseline: with 70 °C for result 1 and 65 °C for result 2, the second is 5 °C
    // lower. Which result comes first therefore decides the differences shown.
    t.compare_meta = "{1} résultats · chaque écart est par rapport au résultat 1";
    t.compare_heading = "{1} résultats côte à côte";
    t.compare_description =
        "Températures, élévations au-dessus de la pièce, puissance et °C par watt de {1} résultats "
        "calorimon côte à côte, avec leurs écarts.";
    t.compare_explain =
        "Une colonne par résultat. Une température, une élévation au-dessus de la pièce ou des °C "
        "par watt plus bas signifient un fonctionnement plus frais ; la plus basse valeur d'une "
        "ligne est marquée {1}.";
    // Feminine to agree with "valeur" in compare_explain. The word marking a row and the word put
    // in {1} there have to be the same, or the explanation names a mark that readers do not find.
    t.compare_lowest = "la plus basse";
    t.compare_result_n = "Résultat {1}";
    t.compare_sent = "{1}, envoyé le {2}";
    t.compare_figures = "Chiffres";
    t.compare_result = "Résultat";
    t.compare_curves = "Température pendant chaque exécution";
    t.compare_curves_caption =
        "Chaque exécution depuis son début, sur une même échelle ; une courbe par résultat.";
    t.side_not_loaded = "non chargé";
    t.side_steady = "stable";
    t.side_unsteady = "encore en hausse";
    t.side_single = "lecture unique";
    t.side_board = "capteur de carte mère";
    t.side_room = "Température ambiante";
    t.side_reading = "Mesure du {1}";
    t.side_temperature = "Température du {1} (plateau ou charge)";
    t.side_rise = "Élévation du {1} au-dessus de la pièce";
    t.side_power = "Puissance du {1}";
    t.side_resistance = "°C par watt du {1}";
    t.side_caution_readings =
        "Les températures du {1} n'ont pas été prises de la même façon ({2}) : un plateau et une "
        "lecture unique en fin de charge diffèrent d'eux-mêmes, comparez-les donc avec prudence.";
    t.side_caution_tests =
        "Les tests diffèrent ({1}) : un composant chargé seul chauffe moins qu'un composant qui "
        "partage le boîtier avec un autre sous charge.";
    t.delete_result_title = "Supprimer ce résultat";
    t.delete_debug_title = "Supprimer ce journal de débogage";
    t.delete_result_description = "Où le propriétaire d'un résultat le supprime définitivement.";
    t.delete_debug_description =
        "Où le propriétaire d'un journal de débogage le supprime définitivement.";
    t.delete_result_permanent =
        "La suppression est définitive : le résultat et sa page disparaissent aussitôt et ne "
        "peuvent pas être rétablis.";
    t.delete_debug_permanent =
        "La suppression est définitive : le journal de débogage et sa page disparaissent aussitôt "
        "et ne peuvent pas être rétablis.";
    // The subject "Il" points back to "le résultat", so this has to come after a text that names
    // the result, such as delete_result_permanent.
    t.delete_no_longer_counts = "Il ne compte plus dans aucune comparaison ni aucun classement.";
    t.delete_token_label = "Jeton de suppression";
    t.delete_button = "Supprimer définitivement";
    t.delete_result_token_note =
        "L'outil calorimon a affiché le jeton de suppression en envoyant le résultat ; seul qui le "
        "détient peut le supprimer.";
    t.delete_debug_token_note =
        "L'outil calorimon a affiché le jeton de suppression en envoyant le journal de débogage ; "
        "seul qui le détient peut le supprimer.";
    // Says that nothing was deleted, so it may be shown only when the token was refused before
    // anything was removed.
    t.delete_result_wrong_token =
        "Ce n'est pas le jeton de suppression de ce résultat ; rien n'a été supprimé.";
    t.delete_debug_wrong_token =
        "Ce n'est pas le jeton de suppression de ce journal de débogage ; rien n'a été supprimé.";
    t.deleted_title = "Supprimé";
    t.deleted_result = "Le résultat a été supprimé définitivement.";
    t.deleted_debug = "Le journal de débogage a été supprimé définitivement.";
    t.delete_this_result = "Supprimer ce résultat";
    t.delete_result_names =
        "Ceci supprime le résultat de {1} (test {2}), envoyé {3}, refroidissement : {4}.";
    t.start_heading = "Mesurez votre propre machine";
    t.start_what =
        "L'outil calorimon détecte votre CPU et votre GPU, les charge quelques minutes en relevant "
        "leurs températures, puis envoie le résultat ici et affiche son verdict et son lien.";
    t.start_package = "Installez-le depuis son paquet Debian :";
    // Starts with a small letter because it carries on the sentence of start_package. Both end in
    // a colon, as does start_run, since the command to type comes after them.
    t.start_source = "ou compilez-le depuis son dossier source en deux commandes :";
    t.start_run = "Puis lancez-le dans un terminal ; il demande quoi tester :";
    return t;
}

}  // namespace

// constexpr makes the compiler run french(), so nothing is built when the program starts. A
// constant at namespace scope is local to its file unless an earlier declaration gives it external
// linkage; for use from other files the header's declaration decides.
constexpr PageTexts kFrenchPages = french();
// Has to come after the constant it reads. The build stops with this message if all_filled returns
// false, so a table it rejects cannot reach a running server.
static_assert(all_filled(kFrenchPages), "every French page text is written");

}  // namespace calorimon::server
