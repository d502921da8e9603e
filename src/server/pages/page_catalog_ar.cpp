// The pages' Arabic texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Builds the Arabic PageTexts record at compile time: arabic() starts from an empty record,
// assigns one literal per key, and its result becomes the constant kArabicPages, which page_texts
// hands out for Lang::Ar. Numbered slots such as {1} are filled by the page code, so a slot's
// number is fixed by its caller while its place in the sentence is free. The static_assert at the
// end stops the build when a text is left empty, but a wrong slot number gets past it. The fields
// are views, so they must point at storage that lasts, as string literals do.
constexpr PageTexts arabic() {
    PageTexts t{};
    t.language_name = "العربية";
    // A point suits the Western digits that the number formatting writes: decimal_text gives
    // "72.5" here, not the Arabic separator.
    t.decimal_mark = ".";
    t.percent = "{1}%";
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Without them the right-to-left
    // sentence around a quantity could reorder its sign, number and unit.
    t.quantity = "\u2066{1}\u2069";
    // U+2068 takes the direction from the first strong character inside, so a Latin name runs left
    // to right and an Arabic one right to left, and neither disturbs the text around it.
    t.client_name = "\u2068{1}\u2069";
    t.site_tagline = "إلى أي حد يسخن تحت الحمل؟";
    t.site_footer = "نتائج أرسلتها أداة سطر الأوامر calorimon. درجات الحرارة بالدرجات المئوية.";
    t.site_open_data = "جميع النتائج بيانات مفتوحة في الملك العام (CC0 1.0): التنزيل والترخيص.";
    t.language_label = "اللغة";
    t.not_measured = "لم يُقَس";
    t.not_given = "لم يُذكر";
    t.cooling_stock = "مبرد أصلي";
    t.cooling_air = "مبرد هوائي";
    t.cooling_aio = "مبرد سائل متكامل";
    t.cooling_custom_loop = "دائرة تبريد مائي مخصصة";
    t.cooling_passive = "سلبي (بلا مروحة)";
    t.cooling_other = "تبريد آخر";
    // The part names stay in Latin letters, like the "CPU" and "GPU" that part_sentence puts into
    // the headline.
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU وGPU";
    // Units are single-letter abbreviations because a full Arabic noun changes its form with the
    // count: one for two, another for three to ten, another from eleven on.
    t.duration_seconds = "{1} ث";
    t.duration_minutes = "{1} د";
    t.duration_hours = "{1} س";
    t.duration_hours_minutes = "{1} س {2} د";
    // draw_histogram fills this with both ends of a bar, unit included, so a bin from 70 to 72
    // needs no unit here.
    t.range_to = "من {1} إلى {2}";
    t.unknown_cpu = "معالج CPU غير معروف";
    t.unknown_gpu = "معالج GPU غير معروف";
    t.result_title = "{1} تحت حمل {2}";
    t.result_meta_test = "اختبار {1}";
    // The text carries a code element, so it has to reach the page as markup; escaped, the tags
    // would show as characters.
    t.first_invite =
        "لم يقارن أحد هذا بعد: شغّل <code>calorimon</code> على جهاز آخر مثل هذا، أو مرة أخرى بعد "
        "تغيير التبريد، وستُظهر هذه الصفحة موقع كل تشغيل.";
    t.not_ranked_heading = "غير مُصنَّف";
    t.not_ranked_intro = "تُحفظ هذه النتيجة وتُعرض هنا، لكنها تُستبعد من كل مقارنة، للأسباب التالية:";
    t.during_run = "أثناء التشغيل";
    // The plateau is described as the last minute here and in board_rise_note, and as the last 60
    // seconds in chart_aria. Change the three together.
    t.chart_caption =
        "نقطة كل {1} ث؛ الشريط المظلل هو الدقيقة الأخيرة، أي مرحلة الاستقرار التي أُخذت منها "
        "الأرقام أعلاه؛ العلامات في الأسفل تشير إلى خفض الأداء الحراري.";
    t.legend_channel = "القناة";
    t.legend_min = "الأدنى";
    t.legend_mean = "المتوسط";
    t.legend_max = "الأقصى";
    t.compare_title_results = "{1} مقارنةً بنتائج {2} الأخرى";
    t.compare_title_laptops = "{1} مقارنةً بأجهزة {2} المحمولة الأخرى";
    t.compare_note =
        "اختبارات {1} معقولة لنفس {2}، {3}، مع درجة حرارة الغرفة؛ لا تُحتسب هذه النتيجة بين النتائج "
        "الأخرى.";
    // These are noun phrases without a full stop, so they can follow the word for "same" in the
    // middle of compare_note.
    t.same_laptop_model = "طراز الحاسوب المحمول";
    t.same_part_model = "طراز {1}";
    t.cohort_all = "كل أنواع التبريد";
    t.cohort_same_cooling = "التبريد نفسه: {1}";
    t.other_results = "{1} نتيجة أخرى";
    // confidence_text picks among these three, and standing_words sets the chosen word in the
    // brackets that end standing_cooler, so keep them short and without a stop.
    t.confidence_few = "أقل من أن تُقارن";
    t.confidence_rough = "تقريبي";
    t.confidence_solid = "موثوق";
    t.ranked_resistance = "المقاومة الحرارية {1}";
    t.ranked_rise = "الارتفاع فوق حرارة الغرفة {1}";
    // The strong element makes this text markup as well; the slot inside it holds the share, and
    // {3} the number of results it is a share of.
    t.standing_sentence = "هذه النتيجة ({1}): أبرد من <strong>{2}</strong> من {3} نتيجة.";
    t.too_few_yet =
        "النتائج أقل من أن تُقارن حتى الآن: عُد عندما يشغّل مزيد من أصحاب هذا العتاد أداة calorimon.";
    t.histogram_resistance = "المقاومات الحرارية لهذه المجموعة، فئات بعرض {1} °C/W";
    t.histogram_rise = "الارتفاعات فوق حرارة الغرفة لهذه المجموعة، فئات بعرض {1} °C";
    // Both texts wrap a complete description given as {1}. The two histogram texts above fit there
    // because they end without a full stop.
    t.histogram_aria = "{1}، مع تمييز هذه النتيجة";
    t.histogram_caption = "{1}؛ الخط يشير إلى هذه النتيجة.";
    t.runs_heading = "تشغيلات هذا الجهاز";
    t.runs_note =
        "كل تشغيل للاختبار نفسه مقارنةً بالتشغيل الذي سبقه: ارتفاع أقل فوق حرارة الغرفة يعني عملًا "
        "أبرد.";
    t.column_date = "التاريخ";
    t.column_test = "الاختبار";
    t.column_cooler = "المبرد";
    t.column_room = "الغرفة";
    t.column_plateau = "الاستقرار";
    t.column_rise = "الارتفاع";
    t.column_change = "التغير";
    t.this_run = "{1} (هذا التشغيل)";
    t.change_first = "الأول";
    t.temperatures_heading = "درجات الحرارة";
    t.column_idle = "الخمول";
    t.column_load = "الحمل";
    t.column_rise_idle = "الارتفاع فوق الخمول";
    t.column_rise_room = "الارتفاع فوق حرارة الغرفة";
    t.column_peak_usage = "أقصى استخدام";
    t.machine_heading = "الجهاز";
    t.fact_cpu_cores = "أنوية CPU";
    t.fact_video_memory = "ذاكرة الفيديو";
    t.fact_os = "نظام التشغيل";
    t.fact_device = "نوع الجهاز";
    t.fact_laptop_model = "طراز الحاسوب المحمول";
    t.fact_cooling = "التبريد";
    t.fact_cooler_model = "طراز المبرد";
    t.fact_room = "درجة حرارة الغرفة";
    t.fact_cpu_sensor = "حساس CPU";
    t.fact_gpu_sensor = "حساس GPU";
    // This is a promise to the people who send results: it lists what is sent and what is not, and
    // says the session identifier is a hash that is never shown. It has to change whenever the
    // data sent changes.
    t.sent_note =
        "ما يُرسَل: طُرز العتاد ونظام التشغيل والتبريد ودرجات الحرارة وسجلّ الحمل وإصدار الأداة. ما لا "
        "يُرسَل: اسم الجهاز واسم المستخدم والأرقام التسلسلية والعناوين. معرّف الجلسة قيمة تجزئة ولا "
        "يُعرَض أبدًا.";
    // These four follow a figure inside figure_reading or figure_resistance, so each must read on
    // from a number, as in "78.0 °C" and then "at the end of the load".
    t.reading_at_steady = "في الحالة المستقرة";
    t.reading_at_unsteady = "وهو لا يزال يسخن";
    t.reading_at_single = "عند نهاية الحمل";
    t.reading_at_board = "على حساس في اللوحة الأم";
    // The same four readings as above, now worded as descriptions of a group of runs.
    // reading_words chooses from this set and reading_phrase from the other, so a new reading
    // needs a text in both.
    t.reading_steady = "تشغيلات في الحالة المستقرة (استقرت درجة الحرارة)";
    t.reading_unsteady = "تشغيلات كانت حرارتها لا تزال ترتفع عند النهاية";
    t.reading_single = "قراءات مفردة عند نهاية الحمل (بلا سجل)";
    t.reading_board = "قراءات حساس على اللوحة الأم، لا داخل القطعة";
    // figure_words puts the raw temperature in {1} when the room is unknown, and the whole
    // rise_over_room phrase when it is known.
    t.figure_reading = "{1} {2}";
    // The filled phrase becomes a slot of another text, either {1} of figure_reading or {3} of
    // figure_resistance, so it takes no punctuation of its own.
    t.rise_over_room = "{1} فوق غرفة حرارتها {2}";
    // The isolate marks are written out here because {1} arrives as a bare number from
    // decimal_text and its unit belongs to this text; number and unit must sit inside the same
    // isolate.
    t.figure_resistance = "\u2066{1} °C/W\u2069 {2} ({3} عند {4})";
    t.standing_first = "أول تشغيل {1} من نوعه هنا";
    // Used for exactly one other run, so the number is a word and {1} is the model name. In
    // standing_few below, {1} is the count and the name moves to {2}.
    t.standing_few_one = "تشغيل {1} واحد آخر فقط حتى الآن: أقل من أن يُقارن";
    t.standing_few = "{1} تشغيلات {2} أخرى فقط حتى الآن: أقل من أن تُقارن";
    // The slots are, in order, the percentage, the number of other runs, the model name and the
    // confidence word: cooler than 52% of 21 runs of a model (solid).
    t.standing_cooler = "أبرد من {1} من {2} تشغيلًا لـ {3} ({4})";
    t.sentence_no_temperature =
        "لم تُقرأ أي درجة حرارة لـ {1} تحت الحمل، لذا لا يمكن مقارنة هذه النتيجة.";
    // {3} is one of the two not_ranked phrases below, which have no full stop because this text
    // adds it.
    t.sentence_not_ranked = "{1} {2}: {3}.";
    // The part name in {1} is used twice, once before the figure and once to say which model is
    // unknown.
    t.sentence_unknown_model = "{1} {2}: غير مُصنَّف، لأن طراز {1} غير معروف.";
    // Unlike its neighbours this has no slot for the part name: {1} is the figure and {2} the
    // standing.
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "غير مُصنَّف، لأن النتيجة تبدو غير معقولة";
    t.not_ranked_no_room = "غير مُصنَّف، لأنه لم تُذكر درجة حرارة الغرفة";
    // headline_of also shows this for a model it cannot compare, so it speaks of ranking in
    // general and does not say that this result lacks a room temperature.
    t.explain_no_room =
        "درجة الحرارة وحدها تخبر عن الغرفة بقدر ما تخبر عن التبريد، لذا تُرتَّب النتائج فقط حسب "
        "ارتفاعها فوق حرارة الغرفة.";
    t.explain_implausible = "القراءات التي لا يمكن أن تكون كلها صحيحة تُحفظ، لكنها لا تُصنَّف أبدًا.";
    // Shown when the comparison goes by resistance. The measure divides the rise by the power
    // drawn: 52 degrees at 168 W is about 0.31 °C/W, and lower is better.
    t.explain_resistance =
        "°C/W هو الارتفاع فوق حرارة الغرفة لكل واط استهلكته القطعة: الأقل أفضل، وعلى خلاف درجة "
        "الحرارة الخام لا يعتمد على الغرفة ولا على مقدار القدرة التي أُعطيت للقطعة.";
    t.explain_rise =
        "الارتفاع فوق حرارة الغرفة هو حرارة القطعة مطروحًا منها حرارة الغرفة: على خلاف درجة الحرارة "
        "الخام، لا يجامل غرفة باردة ولا يظلم غرفة دافئة.";
    t.chart_temperature = "درجة الحرارة";
    t.chart_power = "القدرة";
    t.chart_cpu_clock = "تردد CPU";
    t.chart_cpu_temperature = "حرارة CPU";
    t.chart_gpu_temperature = "حرارة GPU";
    t.chart_cpu_power = "قدرة حزمة CPU";
    t.chart_gpu_power = "قدرة GPU";
    t.chart_plateau = "استقرار";
    t.chart_throttle = "خفض";
    t.chart_cpu_throttle = "أحداث خفض أداء CPU";
    t.chart_gpu_throttled = "خفض أداء GPU";
    t.chart_share_of_time = "{1} من الوقت";
    t.chart_aria = "سجل الحمل على مدى {1}: {2}؛ آخر 60 ث مظللة بوصفها مرحلة الاستقرار";
    t.coolers_title = "مبردات {1}";
    t.coolers_description =
        "إلى أي حد يترك كل مبرد معالج {1} يرتفع فوق حرارة الغرفة تحت الحمل، حسب المقاومة الحرارية "
        "والارتفاع.";
    t.coolers_note =
        "مدى إبقاء كل مبرد لهذا المعالج قريبًا من حرارة الغرفة تحت الحمل، من اختبارات CPU وCPU وGPU "
        "معقولة لأجهزة مكتبية تذكر حرارة الغرفة. الأبرد أولًا.";
    t.board_resistance = "حسب المقاومة الحرارية";
    // {1} is the smallest number of runs a cooler needs to be listed. board_rise_note and
    // board_no_rows state such a minimum too, so a table and its empty message should be given the
    // same number.
    t.board_resistance_note =
        "تشغيلات في الحالة المستقرة مع قدرة CPU معروفة: درجات فوق الغرفة لكل واط، والأقل أفضل. "
        "مبردات لها {1} تشغيلات كهذه على الأقل.";
    t.board_rise = "حسب الارتفاع فوق حرارة الغرفة في الحالة المستقرة";
    t.board_rise_note =
        "تشغيلات في الحالة المستقرة: حرارة CPU خلال الدقيقة الأخيرة مطروحًا منها حرارة الغرفة. "
        "مبردات لها {1} تشغيلات كهذه على الأقل.";
    t.board_single = "قراءات مفردة";
    // Single readings have a table of their own because one value at the end of the load is not
    // the mean of a plateau; the text warns against comparing the two.
    t.board_single_note =
        "تشغيلات بلا سجل (إصدارات أقدم من الأداة): قراءة واحدة عند نهاية الحمل مطروحًا منها حرارة "
        "الغرفة. غير قابلة للمقارنة مع جداول الحالة المستقرة أعلاه.";
    t.board_no_rows = "لا يوجد بعد مبرد له {1} تشغيلات كهذه مع هذا المعالج.";
    t.board_shown = "تُعرض {1} مبرّدات ذات أدنى وسيط من أصل {2}.";
    t.column_cooling = "التبريد";
    t.column_runs = "التشغيلات";
    t.column_median_resistance = "وسيط °C/W";
    t.column_median_rise = "وسيط الارتفاع";
    t.column_spread = "التشتت (IQR)";
    t.column_other_rise = "وسيط الارتفاع (التشغيلات)";
    t.column_other_resistance = "وسيط °C/W (التشغيلات)";
    t.debug_title = "سجل التشخيص";
    // Another text with markup. The option inside the code element is typed by the user as it
    // stands, so it is not translated.
    t.debug_meta = "رفعه calorimon {1} بعد تشغيل تشخيصي (<code>--test debug</code>)";
    t.debug_description = "ما رأته أداة calorimon من حساسات جهاز وحمله، كما أرسلته.";
    t.not_found = "غير موجود";
    t.no_result = "لا توجد نتيجة بهذا المعرّف.";
    t.no_debug_log = "لا يوجد سجل تشخيص بهذا المعرّف.";
    t.not_a_cpu = "هذا ليس عنوان طراز معالج CPU.";
    t.busy_heading = "مشغول";
    t.busy_message = "الخدمة مشغولة الآن؛ حاول مرة أخرى بعد لحظة.";
    t.unavailable_heading = "حاول مرة أخرى قريبًا";
    t.unavailable_message =
        "لا يمكن الوصول إلى قاعدة بيانات النتائج الآن؛ حاول مرة أخرى بعد بضع ثوانٍ.";
    t.failed_heading = "حدث خطأ ما";
    // The message tells the visitor that the error has been logged, so it is true only where the
    // failure really is written to a log.
    t.failed_message = "لا يمكن إنشاء هذه الصفحة الآن؛ الخطأ من جهتنا وقد سُجّل.";
    // reason_words finds these by the stored reason and returns them as bare phrases, so they
    // carry no full stop.
    t.reason_cpu_idle_above_load = "حرارة CPU في الخمول أعلى من حرارته تحت الحمل";
    t.reason_gpu_idle_above_load = "حرارة GPU في الخمول أعلى من حرارته تحت الحمل";
    t.reason_ambient_above_cpu_idle = "حرارة الغرفة أعلى من حرارة CPU في الخمول";
    t.reason_ambient_above_gpu_idle = "حرارة الغرفة أعلى من حرارة GPU في الخمول";
    // Both limits come from AMBIENT_RANGE_C with at most one decimal and no trailing zeros. They
    // arrive without a unit, which is why °C is written here.
    t.reason_ambient_outside = "حرارة الغرفة خارج النطاق من {1} إلى {2} °C";
    t.reason_no_room = "لم تُذكر حرارة الغرفة، ومن دونها لا يمكن مقارنة جهازين بإنصاف";
    t.column_newest_run = "أحدث تشغيل";
    t.groups_title = "حسب الاختبار ونوع القراءة";
    // The note quotes the heading in column_newest_run word for word, so renaming that column
    // means changing this text too.
    t.groups_note =
        "حسب الاختبار ونوع القراءة: عدد النتائج، ووسيط الارتفاع فوق حرارة الغرفة مع تشتته (النصف "
        "الأوسط)، ووسيط °C لكل واط للنتائج التي قيست قدرتها. يشير «أحدث تشغيل» إلى أحدث تشغيل في "
        "الصف بين أحدث النتائج أدناه.";
    t.column_part = "القطعة";
    t.column_reading = "نوع القراءة";
    t.newest_results = "أحدث النتائج";
    t.every_cpu_model = "كل طرازات المعالجات";
    t.every_gpu_model = "كل طرازات معالجات الرسوم";
    t.every_laptop_model = "كل طرازات الحواسيب المحمولة";
    t.compare_with_previous = "قارن هذا التشغيل بالذي قبله";
    t.cpu_results_note = "{1} لهذا المعالج من اختبارات حمّلته، ومنها الحواسيب المحمولة.";
    t.no_cpu_result_yet = "لا توجد بعد نتيجة معقولة لهذا المعالج.";
    t.board_note_gpu =
        "{1} لطراز معالج الرسوم هذا من اختبارات حمّلته. كل نتيجة ترتبط بصفحتها حيث تُقارن بنتائج "
        "مماثلة.";
    t.board_note_laptop =
        "{1} لطراز الحاسوب المحمول هذا أيًّا كان ما حمّله الاختبار. كل نتيجة ترتبط بصفحتها حيث تُقارن "
        "بنتائج مماثلة.";
    t.no_model_result_yet = "لا توجد بعد نتيجة معقولة لهذا الطراز.";
    t.model_description =
        "نتائج {1} التي أرسلتها أداة calorimon: كم ترتفع فوق حرارة الغرفة تحت الحمل.";
    t.laptop_title = "حاسوب محمول {1}";
    // One and many share a wording here: with the count after a colon, the Arabic noun need not
    // agree with it. Both keys still have to be filled, or the build stops.
    t.plausible_one = "نتائج معقولة: {1}";
    t.plausible_many = "نتائج معقولة: {1}";
    t.results_one = "النتائج: {1}";
    t.results_many = "النتائج: {1}";
    t.kind_cpu = "معالج";
    t.kind_gpu = "معالج رسوم";
    t.kind_laptop = "حاسوب محمول";
    t.kind_cpus = "المعالجات";
    t.kind_gpus = "معالجات الرسوم";
    t.kind_laptops = "الحواسيب المحمولة";
    t.most_tested_cpus = "أكثر المعالجات اختبارًا";
    t.most_tested_gpus = "أكثر معالجات الرسوم اختبارًا";
    t.most_tested_laptops = "أكثر الحواسيب المحمولة اختبارًا";
    t.no_results_cpu = "لا توجد نتائج معالجات بعد.";
    t.no_results_gpu = "لا توجد نتائج معالجات رسوم بعد.";
    t.no_results_laptop = "لا توجد نتائج حواسيب محمولة بعد.";
    t.list_note_cpu = "كل طرازات المعالجات ذات النتائج المعقولة، {1}.";
    t.list_note_gpu = "كل طرازات معالجات الرسوم ذات النتائج المعقولة، {1}.";
    t.list_note_laptop = "كل طرازات الحواسيب المحمولة ذات النتائج المعقولة، {1}.";
    t.list_empty_cpu = "لا يملك أي طراز معالج نتائج بعد.";
    t.list_empty_gpu = "لا يملك أي طراز معالج رسوم نتائج بعد.";
    t.list_empty_laptop = "لا يملك أي طراز حاسوب محمول نتائج بعد.";
    t.list_about_cpu = "كل طرازات المعالجات التي أرسلت أداة calorimon نتائجها، وعددها.";
    t.list_about_gpu = "كل طرازات معالجات الرسوم التي أرسلت أداة calorimon نتائجها، وعددها.";
    t.list_about_laptop = "كل طرازات الحواسيب المحمولة التي أرسلت أداة calorimon نتائجها، وعددها.";
    t.no_model_cpu = "لم تُرسل بعد أي نتيجة معقولة لطراز المعالج هذا.";
    t.no_model_gpu = "لم تُرسل بعد أي نتيجة معقولة لطراز معالج الرسوم هذا.";
    t.no_model_laptop = "لم تُرسل بعد أي نتيجة معقولة لطراز الحاسوب المحمول هذا.";
    // These phrases already contain the word for "by" or "first", so they can complete a list note
    // after its comma. sort_name and sort_count below are bare nouns, because sort_sentence
    // supplies "by" itself.
    t.order_by_name = "حسب الاسم";
    t.order_by_count = "الأكثر نتائج أولًا";
    t.sort_sentence = "رتّب حسب {1} أو حسب {2}.";
    t.sort_name = "الاسم";
    t.sort_count = "عدد النتائج";
    t.column_model = "الطراز";
    t.column_results = "النتائج";
    t.column_kind = "النوع";
    t.column_temperature = "الحرارة";
    t.page_previous = "الصفحة السابقة";
    t.page_next = "الصفحة التالية";
    t.page_number = "الصفحة {1}";
    t.list_page_title = "{1}، الصفحة {2}";
    t.home_title = "النتائج الحرارية للمعالجات ومعالجات الرسوم والحواسيب المحمولة";
    t.home_description =
        "كم ترتفع المعالجات ومعالجات الرسوم والحواسيب المحمولة فوق حرارة الغرفة تحت الحمل، من "
        "نتائج أرسلتها أداة calorimon، مقارنةً طرازًا بطراز.";
    t.home_heading = "ما مدى سخونته تحت الحمل؟";
    t.home_intro =
        "Calorimon أداة سطر أوامر تحمّل معالج الجهاز أو معالج رسومه مدةً وتقيس كم ترتفع حرارته فوق "
        "حرارة الغرفة. يحفظ هذا الموقع النتائج المرسلة ويقارن كلًّا منها بنتائج الطراز والمبرّد "
        "نفسيهما.";
    t.results_so_far = "النتائج حتى الآن";
    t.latest_results = "آخر النتائج";
    t.no_result_yet = "لم تُرسل أي نتيجة بعد.";
    t.search_title = "ابحث عن الطرازات";
    t.search_result_title = "بحث: {1}";
    t.search_description =
        "اعثر على طرازات المعالجات ومعالجات الرسوم والحواسيب المحمولة التي أرسلت أداة calorimon "
        "نتائجها.";
    t.search_label = "ابحث في طرازات المعالجات ومعالجات الرسوم والحواسيب المحمولة";
    t.search_button = "ابحث";
    t.search_found = "{1} طرازًا يحوي اسمها «{2}»، الأكثر نتائج أولًا.";
    // The capped text repeats {1}: the number found is also the number shown, and the reader is
    // told to try a longer search.
    t.search_found_capped =
        "{1} طرازًا يحوي اسمها «{2}» (أول {1} فقط؛ جرّب نصًّا أطول)، الأكثر نتائج أولًا.";
    t.search_none = "لا يحوي اسم أي طراز «{1}».";
    t.nav_home = "الرئيسية";
    t.nav_search = "البحث";
    t.no_page = "لا توجد صفحة في هذا العنوان.";
    t.no_list_page = "لا تحوي القائمة هذه الصفحة.";
    t.not_a_comparison = "ليست مقارنة";
    // The limits of two and four results are spelled out in words, so they do not follow a change
    // of the limits in code.
    t.compare_count_refused =
        "تأخذ المقارنة من نتيجتين إلى أربع: معرّفاتها بعد /compare/ مفصولة بشرطات مائلة.";
    t.compare_segment_not_id = "المقطع {1} من العنوان ليس معرّف نتيجة.";
    t.compare_named_twice = "النتيجة {1} مذكورة مرتين: قارن كل نتيجة مرة واحدة.";
    t.no_result_with_id = "لا توجد نتيجة بالمعرّف {1}.";
    t.no_result_with_ids = "لا توجد نتائج بالمعرّفات {1}.";
    t.chart_overlay_aria = "حرارة {1} تشغيلات عبر الزمن، كلٌّ من بدايته؛ الأطول {2}";
    t.overlay_cpu_line = "النتيجة {1}: حرارة المعالج";
    t.overlay_gpu_line = "النتيجة {1}: حرارة معالج الرسوم";
    t.overlay_key = "{1}: من {2} إلى {3}، المتوسط {4}";
    // Differences are measured from result 1, so the order of the results in the address decides
    // their sign. compare_result_n uses the same numbering.
    t.compare_meta = "{1} نتائج · كل فرق منسوب إلى النتيجة 1";
    t.compare_heading = "{1} نتائج جنبًا إلى جنب";
    t.compare_description =
        "درجات الحرارة والارتفاع فوق الغرفة والقدرة و°C لكل واط لـ {1} نتائج calorimon جنبًا إلى "
        "جنب مع فروقها.";
    // {1} is the mark put on the lowest value of a row, and compare_lowest is worded to serve as
    // such a mark.
    t.compare_explain =
        "عمود لكل نتيجة. انخفاض الحرارة أو الارتفاع فوق الغرفة أو °C لكل واط يعني تشغيلًا أبرد؛ "
        "وأدنى قيمة في الصف مُعلَّمة بـ {1}.";
    t.compare_lowest = "الأدنى";
    t.compare_result_n = "النتيجة {1}";
    t.compare_sent = "{1}، أُرسلت في {2}";
    t.compare_figures = "الأرقام";
    t.compare_result = "النتيجة";
    t.compare_curves = "الحرارة أثناء كل تشغيل";
    t.compare_curves_caption = "كل تشغيل من بدايته على مقياس واحد؛ خط لكل نتيجة.";
    t.side_not_loaded = "غير محمَّل";
    // A third and shortest wording of the four readings. Keep its meanings in step with the
    // reading_at and reading texts above.
    t.side_steady = "مستقرة";
    t.side_unsteady = "ما زالت ترتفع";
    t.side_single = "قراءة واحدة";
    t.side_board = "حسّاس اللوحة";
    t.side_room = "حرارة الغرفة";
    t.side_reading = "قراءة {1}";
    t.side_temperature = "حرارة {1} (الثبات أو الحمل)";
    t.side_rise = "ارتفاع {1} فوق الغرفة";
    t.side_power = "قدرة {1}";
    t.side_resistance = "°C لكل واط لـ {1}";
    // Warns when the temperatures in a row were taken in different ways; {1} is the part and {2},
    // in brackets, the readings that differ.
    t.side_caution_readings =
        "لم تُؤخذ درجات حرارة {1} بالطريقة نفسها ({2}): الثبات والقراءة الواحدة في نهاية الحمل "
        "يختلفان بطبيعتهما، فقارنهما بحذر.";
    t.side_caution_tests =
        "الاختبارات مختلفة ({1}): القطعة المحمَّلة وحدها أبرد من قطعة تشارك الصندوق مع أخرى تحت "
        "الحمل.";
    // Results and debug logs have separate deletion texts because the Arabic nouns differ in
    // gender, which changes the verbs and pronouns around them; one text with a slot for the noun
    // would not agree.
    t.delete_result_title = "احذف هذه النتيجة";
    t.delete_debug_title = "احذف سجل التنقيح هذا";
    t.delete_result_description = "حيث يحذف صاحب النتيجة نتيجته نهائيًّا.";
    t.delete_debug_description = "حيث يحذف صاحب سجل التنقيح سجله نهائيًّا.";
    t.delete_result_permanent = "الحذف نهائي: تختفي النتيجة وصفحتها فورًا ولا يمكن استعادتهما.";
    t.delete_debug_permanent = "الحذف نهائي: يختفي سجل التنقيح وصفحته فورًا ولا يمكن استعادتهما.";
    t.delete_no_longer_counts = "لم تعد تُحتسب في أي مقارنة أو ترتيب.";
    t.delete_token_label = "رمز الحذف";
    t.delete_button = "احذف نهائيًّا";
    t.delete_result_token_note =
        "طبعت أداة calorimon رمز الحذف عند إرسال النتيجة؛ ولا يحذفها إلا من يملكه.";
    t.delete_debug_token_note =
        "طبعت أداة calorimon رمز الحذف عند إرسال سجل التنقيح؛ ولا يحذفه إلا من يملكه.";
    // Both refusals state that nothing was deleted, so they may be shown only when the record is
    // still there.
    t.delete_result_wrong_token = "هذا ليس رمز حذف هذه النتيجة؛ لم يُحذف شيء.";
    t.delete_debug_wrong_token = "هذا ليس رمز حذف سجل التنقيح هذا؛ لم يُحذف شيء.";
    t.deleted_title = "حُذف";
    t.deleted_result = "حُذفت النتيجة نهائيًّا.";
    t.deleted_debug = "حُذف سجل التنقيح نهائيًّا.";
    t.delete_this_result = "احذف هذه النتيجة";
    // The slots are the model, the test, the sending date and the cooling, so that the owner can
    // recognise the result before deleting it for good.
    t.delete_result_names = "سيُحذف هذا نتيجة {1} (اختبار {2})، أُرسلت {3}، التبريد: {4}.";
    t.start_heading = "قِس جهازك";
    t.start_what =
        "تكتشف أداة calorimon المعالج وبطاقة الرسوميات، وتحمّلهما بضع دقائق وهي تسجّل درجات "
        "حرارتهما، ثم ترسل النتيجة إلى هنا وتطبع حكمها ورابطها.";
    // This text and the next two end in a colon, because the command each introduces is not part
    // of the translation.
    t.start_package = "ثبّتها من حزمة دبيان:";
    t.start_source = "أو ابنِها من مجلد مصدرها بأمرين:";
    t.start_run = "ثم شغّلها في الطرفية؛ فهي تسأل عمّا تختبره:";
    return t;
}

}  // namespace

// A constexpr object at namespace scope would be internal to this file; the extern declaration in
// the header gives it external linkage, so that include must stay. Being a constant, it is ready
// before any dynamic initialisation runs.
constexpr PageTexts kArabicPages = arabic();
// Checked by the compiler, so a key newly added to PageTexts breaks the build here until it has an
// Arabic text.
static_assert(all_filled(kArabicPages), "every Arabic page text is written");

}  // namespace calorimon::server
