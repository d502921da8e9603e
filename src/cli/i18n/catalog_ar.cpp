// The Arabic catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Builds the Arabic record at compile time, one assignment per text. Messages m{} gives the fields
// a defined value first, so a text forgotten here is a gap that the assertion under the function
// can find. Assigning by name, not by position, keeps each text with its meaning when fields are
// added or reordered.
constexpr Messages arabic() {
    Messages m{};
    // The quoted {} takes the rejected input. The words cpu, gpu and both stay in Latin letters
    // because they are the values to type.
    m.invalid_test_type = "نوع اختبار غير صالح '{}'. استخدم: cpu أو gpu أو both";
    m.invalid_cooling_type =
        "نوع تبريد غير صالح '{}'. استخدم: stock, air, aio, custom_loop, passive أو other";
    m.detecting_hardware = "جارٍ اكتشاف العتاد...";
    m.laptop_detected = "تم اكتشاف حاسوب محمول";
    m.unknown = "غير معروف";
    m.not_available = "غير متاح";
    m.test_question = "ماذا تريد أن تختبر؟";
    m.test_cpu_only = "المعالج فقط";
    m.test_gpu_only = "بطاقة الرسوميات فقط";
    m.test_cpu_gpu = "المعالج + بطاقة الرسوميات (موصى به)";
    // Four numbers for four tests: the three above and test_debug_mode, which is set further down.
    m.test_choice_prompt = "أدخل اختيارك (1/2/3/4)";
    m.duration_question = "كم من الوقت يجب أن يستمر اختبار الإجهاد؟";
    m.duration_advice_1 = "نوصي بـ 120 ثانية على الأقل حتى يتسنى لأنظمة التبريد";
    m.duration_advice_2 = "العمل بكامل طاقتها وإعطاء درجات حرارة مستقرة واقعية.";
    // The leading space pads 60 to the width of the three-digit durations, so trimming it would
    // shift this one entry.
    m.duration_60 = " 60 ثانية  (سريع)";
    m.duration_120 = "120 ثانية  (موصى به)";
    m.duration_180 = "180 ثانية  (شامل)";
    m.duration_300 = "300 ثانية  (ممتد)";
    m.duration_custom = "مخصص";
    m.duration_choice_prompt = "أدخل اختيارك (1-5)";
    m.duration_seconds_prompt = "أدخل المدة بالثواني:";
    // The 30 is plain text with no {} to fill, so a changed minimum has to be edited here, while
    // duration_out_of_range takes its limits as arguments.
    m.duration_minimum = "الحد الأدنى للمدة 30 ثانية، سيتم استخدام 30 ثانية.";
    m.laptop_model_question = "ما طراز حاسوبك المحمول؟ (اختياري)";
    m.laptop_model_examples = "مثال: ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "طراز الحاسوب المحمول (Enter للتخطي):";
    m.cooling_question = "ما نوع تبريد المعالج الذي تستخدمه؟";
    m.cooling_stock = "مبرّد أصلي";
    m.cooling_air = "مبرّد هوائي بديل";
    m.cooling_aio = "تبريد سائل AIO";
    m.cooling_custom_loop = "دائرة تبريد مائي مخصصة";
    m.cooling_passive = "تبريد سلبي / بدون مروحة";
    m.cooling_other = "أخرى";
    m.cooling_skip = "تخطي";
    m.cooling_choice_prompt = "أدخل اختيارك (1-6) أو Enter للتخطي:";
    m.cooler_model_question = "ما طراز المبرّد لديك؟ (اختياري)";
    m.cooler_model_examples = "مثال: Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "طراز المبرّد (Enter للتخطي):";
    m.ambient_question = "ما درجة حرارة الغرفة المحيطة؟ (اختياري)";
    m.ambient_hint = "أدخل رقمًا بوحدة °C أو أضف 'f' للفهرنهايت (مثال: 22، 72f)";
    m.ambient_prompt = "حرارة الغرفة (Enter للتخطي):";
    m.ambient_parse_failed = "تعذّر فهم درجة الحرارة، سيتم التخطي.";
    m.phase_idle = "خمول";
    m.phase_load = "تحميل";
    // The test kind goes in first and the seconds second. The markers carry no index, so their
    // order has to match the other catalogs whatever the grammar would prefer.
    m.stress_running = "جارٍ تشغيل اختبار إجهاد {} لمدة {} ثانية...";
    m.stress_stop_hint = "اضغط Ctrl+C للإيقاف مبكرًا.";
    m.cpu_threads_spawned = "تم تشغيل {} خيط إجهاد CPU";
    m.gpu_stress_starting = "بدء إجهاد GPU (WebGPU compute على {})";
    m.gpu_unavailable_fallback = "WebGPU غير متاح ({})، استخدام إجهاد FP عبر CPU";
    m.stress_complete = "اكتمل!";
    m.summary_title = "ملخص النتائج";
    m.summary_cpu_idle = "CPU في الخمول:";
    m.summary_cpu_load = "CPU تحت التحميل:";
    m.summary_gpu_idle = "GPU في الخمول:";
    m.summary_gpu_load = "GPU تحت التحميل:";
    m.summary_cpu_max_usage = "أقصى استخدام لـ CPU:";
    m.summary_gpu_max_usage = "أقصى استخدام لـ GPU:";
    m.summary_cooling = "التبريد:";
    m.summary_laptop = "الحاسوب المحمول:";
    m.summary_cooler = "المبرّد:";
    m.summary_ambient = "حرارة الغرفة:";
    m.cooling_name_stock = "مبرّد أصلي";
    m.cooling_name_air = "هوائي بديل";
    // A separate set from the menu entries, so a name can be shorter here: this one drops the word
    // for cooling that cooling_aio has.
    m.cooling_name_aio = "AIO سائل";
    m.cooling_name_custom_loop = "دائرة مخصصة";
    m.cooling_name_passive = "سلبي / بدون مروحة";
    m.cooling_name_other = "أخرى";
    m.submitting = "جارٍ إرسال النتائج...";
    m.submitted = "تم الإرسال! اعرضها على:";
    m.production_unreachable = "تعذّر الوصول إلى API الإنتاج، جارٍ تجربة localhost...";
    m.submitted_local = "تم الإرسال إلى الخادم المحلي! اعرضها على:";
    m.submit_failed = "فشل الإرسال:";
    m.not_saved_online = "عُرضت النتائج أعلاه لكنها لم تُحفظ على الإنترنت.";
    m.skipped_no_submit = "تم تخطي الإرسال (الخيار --no-submit).";
    m.submission_rejected = "رُفض الإرسال:";
    m.done = "تم!";
    m.window_closing = "ستُغلق النافذة خلال 30 ثانية. اضغط Ctrl+C للخروج الآن.";
    m.closing_in = "إغلاق خلال {} ثانية...";
    m.goodbye = "مع السلامة!";
    m.opening_browser = "جارٍ فتح النتائج في متصفحك...";
    m.test_debug_mode = "وضع التصحيح (تشخيص فقط، 30 ثانية)";
    // The line break and the indent belong to the text. debug_troubleshooting carries its own
    // indent in the same way; debug_not_saved has none.
    m.debug_banner = "\n  ==================== وضع التصحيح ====================";
    m.debug_not_saved = "لن تُحفظ النتائج في قاعدة البيانات الرئيسية.";
    m.debug_troubleshooting = "  هذا تشغيل تشخيصي لاستكشاف الأخطاء وإصلاحها فقط.";
    m.debug_nvidia_smi_found = "nvidia-smi: موجود";
    m.debug_nvidia_smi_missing = "nvidia-smi: غير موجود (قراءة حرارة GPU من NVIDIA غير متاحة)";
    m.debug_method_failed = "فشل/غير متاح";
    m.debug_stress_starting = "جارٍ بدء اختبار إجهاد تشخيصي لمدة 30 ثانية...";
    m.debug_results_title = "نتائج التشخيص (لا تُحفظ في قاعدة البيانات الرئيسية)";
    m.debug_log_submitting = "جارٍ إرسال سجل التصحيح...";
    m.debug_log_available = "سجل التصحيح متاح على:";
    m.debug_log_failed = "فشل إرسال سجل التصحيح:";
    // A point, which agrees with the 22.5 shown as an example in ambient_not_readable.
    m.decimal_separator = ".";
    m.tool_timed_out = "لم يستجب {} في الوقت المحدد ولن يُستدعى مرة أخرى في هذا التشغيل.";
    m.debug_log_skipped = "تم تخطي إرسال سجل التصحيح (الخيار --no-submit).";
    m.answer_not_a_choice = "'{}' ليس من الخيارات. اكتب رقمه أو اسمه.";
    m.answer_default_used = "لا توجد إجابة صالحة؛ يتم استخدام القيمة الافتراضية.";
    m.duration_out_of_range = "'{}' ليست مدة من {} إلى {} ثانية.";
    m.ambient_not_readable = "'{}' ليست درجة حرارة. اكتب مثلاً 22 أو 22.5 أو 22°C أو 72F.";
    // Takes the value, the lower limit and the upper limit, in that order.
    m.ambient_out_of_range = "{}°C خارج النطاق المقبول من {} إلى {}°C.";
    m.lang_unknown = "لغة غير معروفة '{}'، يتم استخدام الإنجليزية.";
    m.stress_stopped = "تم الإيقاف مبكراً.";
    m.summary_stopped_early = "تم الإيقاف مبكراً بعد {} ثانية من {} ثانية.";
    m.result_kept = "تم حفظ النتيجة في {}";
    m.resend_hint = "أرسلها لاحقاً باستخدام: {}";
    m.result_not_kept = "تعذر حفظ النتيجة: {}";
    m.resend_nothing = "لا توجد نتائج محفوظة للإرسال.";
    m.resend_sent = "تم إرسال {}. عرض على:";
    m.resend_failed = "تعذر إرسال {}، وتبقى محفوظة:";
    m.resend_refused = "تم رفض {} وسيتم حذفها:";
    m.open_link_yourself = "افتح الرابط أعلاه في متصفحك لرؤية النتيجة.";
    // The compiler joins the two pieces, and the space that ends the first keeps the words apart.
    // An invisible right-to-left mark stands before the opening bracket: without it the bracket
    // would lie between two Latin words and be laid out left to right with them. Keep it when
    // editing.
    m.power_needs_root =
        "لا تُسجَّل قدرة CPU: هذه النواة لا تسمح بقراءة عدّاد طاقة RAPL إلا للمستخدم root. شغّل "
        "calorimon بصلاحيات root ‏(sudo calorimon) لتسجيلها.";
    m.summary_cpu_plateau = "استقرار حرارة CPU:";
    m.summary_gpu_plateau = "استقرار حرارة GPU:";
    m.summary_steady = "الحالة المستقرة:";
    m.steady_reached = "تم بلوغها";
    m.steady_not_reached = "لم يتم بلوغها";
    m.steady_more_time = "لم يتم بلوغها، يُرجَّح الحاجة إلى نحو {} ثانية إضافية (تقدير)";
    m.summary_cpu_estimate = "استقرار حرارة CPU (تقدير):";
    m.steady_in_about = "الاستقرار خلال نحو {} دقيقة";
    // Minutes first, then seconds: 200 seconds has to be passed as 3 and 20.
    m.summary_steady_after = "استقرت بعد {} دقيقة و{} ثانية.";
    m.summary_still_rising = "ما زالت ترتفع عند انتهاء الدقائق الـ {}.";
    m.summary_resistance_estimate = "المقاومة الحرارية (تقدير):";
    m.summary_cpu_power = "قدرة CPU:";
    m.summary_gpu_power = "قدرة GPU:";
    m.summary_resistance = "المقاومة الحرارية:";
    m.summary_peak_clock = "أعلى تردد لـ CPU:";
    m.summary_cpu_throttle = "أحداث خنق CPU:";
    m.summary_gpu_throttle = "الخنق الحراري لـ GPU:";
    m.summary_fan = "المروحة (الأقصى):";
    m.preview_heading = "المستند الذي سيُرسل، {} بايت (منسق هنا للقراءة؛ ويُرسل دون مسافات):";
    m.preview_question = "هل تريد إرسال هذا المستند؟ [نعم/لا]:";
    // The accepted answers, the full word and its first letter, separated by the ASCII comma as in
    // the other catalogs. The Arabic comma used in running text is a different character and would
    // not separate them the same way.
    m.preview_yes_words = "نعم,ن";
    m.preview_not_sent = "لم يُرسل أي شيء.";
    // The place to open comes first and the delete token second; swapped, the user would be told
    // to open the token.
    m.delete_hint = "لحذفه، افتح {} وأدخل رمز الحذف هذا: {}";
    m.redirect_not_sent = "ردّت الخدمة بإعادة توجيه إلى {}: لم يُرسَل";
    return m;
}

}  // namespace

// A constexpr object at namespace scope is private to its source file unless an earlier
// declaration says extern, so messages_for can refer to this one only through such a declaration
// in an included header.
constexpr Messages kArabic = arabic();
// Evaluated while compiling, so a record that all_filled rejects stops the build.
static_assert(all_filled(kArabic), "every Arabic text is written");

}  // namespace calorimon
