// The Turkish catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Assigns the fields by name, so the order of these lines does not affect the result; keeping them
// in key order only makes two catalogs easier to compare. A misspelled key does not compile, and a
// forgotten one keeps the empty view from `m{}`, which the static_assert below is meant to catch.
constexpr Messages turkish() {
    Messages m{};
    // The quotes around the placeholder mark where the rejected input begins and ends, so stray
    // spaces in it can be seen. The values after the colon are typed as they stand and must not be
    // translated.
    m.invalid_test_type = "Geçersiz test türü '{}'. Kullanın: cpu, gpu veya both";
    m.invalid_cooling_type =
        "Geçersiz soğutma türü '{}'. Kullanın: stock, air, aio, custom_loop, passive veya other";
    m.detecting_hardware = "Donanım algılanıyor...";
    m.laptop_detected = "Dizüstü bilgisayar algılandı";
    m.unknown = "Bilinmiyor";
    m.not_available = "Mevcut değil";
    m.test_question = "Neyi test etmek istersiniz?";
    m.test_cpu_only = "Yalnızca CPU";
    m.test_gpu_only = "Yalnızca GPU";
    m.test_cpu_gpu = "CPU + GPU (önerilen)";
    m.test_choice_prompt = "Seçiminizi girin (1/2/3/4)";
    m.duration_question = "Stres testi ne kadar sürsün?";
    // Turkish puts the verb last, so the advice to run at least 120 seconds lands in
    // `duration_advice_2`, while the Russian text has it in the first half. Neither half makes
    // sense alone.
    m.duration_advice_1 =
        "Soğutma sistemlerinin tam olarak devreye girip gerçekçi sürekli sıcaklıklar";
    m.duration_advice_2 = "verebilmesi için en az 120 saniye öneriyoruz.";
    // Begins with a space so that the two-digit 60 ends in the same column as the three-digit
    // durations that follow.
    m.duration_60 = " 60 saniye  (hızlı)";
    m.duration_120 = "120 saniye  (önerilen)";
    m.duration_180 = "180 saniye  (kapsamlı)";
    m.duration_300 = "300 saniye  (uzatılmış)";
    m.duration_custom = "Özel";
    // Five answers: the four fixed durations and `duration_custom`. Adding a duration means
    // changing this range as well.
    m.duration_choice_prompt = "Seçiminizi girin (1-5)";
    m.duration_seconds_prompt = "Süreyi saniye cinsinden girin:";
    m.duration_minimum = "En kısa süre 30 saniyedir, 30s kullanılıyor.";
    m.laptop_model_question = "Dizüstü bilgisayarınızın modeli nedir? (isteğe bağlı)";
    m.laptop_model_examples = "ör. ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "Dizüstü modeli (atlamak için Enter):";
    m.cooling_question = "Ne tür bir CPU soğutması kullanıyorsunuz?";
    m.cooling_stock = "Stok Soğutucu";
    m.cooling_air = "Aftermarket Hava Soğutucu";
    m.cooling_aio = "AIO Sıvı Soğutucu";
    m.cooling_custom_loop = "Özel Su Döngüsü";
    m.cooling_passive = "Pasif / Fansız";
    m.cooling_other = "Diğer";
    m.cooling_skip = "Atla";
    // The range covers the six cooling types from stock to other. Skipping has no number in this
    // prompt; it is done with Enter.
    m.cooling_choice_prompt = "Seçiminizi girin (1-6) veya atlamak için Enter:";
    m.cooler_model_question = "Soğutucunuzun modeli nedir? (isteğe bağlı)";
    m.cooler_model_examples = "ör. Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "Soğutucu modeli (atlamak için Enter):";
    m.ambient_question = "Odanızın ortam sıcaklığı nedir? (isteğe bağlı)";
    m.ambient_hint = "°C cinsinden bir sayı girin veya Fahrenheit için 'f' ekleyin (ör. 22, 72f)";
    m.ambient_prompt = "Oda sıcaklığı (atlamak için Enter):";
    m.ambient_parse_failed = "Sıcaklık anlaşılamadı, atlanıyor.";
    m.phase_idle = "Boşta";
    m.phase_load = "Yük";
    m.stress_running = "{} stres testi {}s boyunca çalıştırılıyor...";
    m.stress_stop_hint = "Erken durdurmak için Ctrl+C tuşlarına basın.";
    // A Turkish noun stays singular after a number, so this one form fits 1 thread as well as 16.
    m.cpu_threads_spawned = "{} CPU stres iş parçacığı başlatıldı";
    // The inserted name stands alone after a comma. A case ending attached to it would have to
    // follow the vowels of a name that is not known here.
    m.gpu_stress_starting = "GPU stresi başlatılıyor (WebGPU, {})";
    m.gpu_unavailable_fallback = "WebGPU kullanılamıyor ({}), CPU tabanlı FP stresi kullanılıyor";
    m.stress_complete = "Tamamlandı!";
    m.summary_title = "SONUÇ ÖZETİ";
    m.summary_cpu_idle = "CPU boşta:";
    m.summary_cpu_load = "CPU yükte:";
    m.summary_gpu_idle = "GPU boşta:";
    m.summary_gpu_load = "GPU yükte:";
    m.summary_cpu_max_usage = "CPU maks. kullanım:";
    m.summary_gpu_max_usage = "GPU maks. kullanım:";
    m.summary_cooling = "Soğutma:";
    m.summary_laptop = "Dizüstü:";
    // Letters such as "ğ" take two bytes in UTF-8, so this label is 9 columns wide but 10 bytes
    // long. Column widths must not be taken from `size()`.
    m.summary_cooler = "Soğutucu:";
    m.summary_ambient = "Ortam sıcaklığı:";
    m.cooling_name_stock = "Stok Soğutucu";
    // Shorter than the menu label `cooling_air`, which adds "Soğutucu"; the summary has its own
    // key for each cooling type, so the two can differ.
    m.cooling_name_air = "Aftermarket Hava";
    m.cooling_name_aio = "AIO Sıvı";
    m.cooling_name_custom_loop = "Özel Döngü";
    m.cooling_name_passive = "Pasif / Fansız";
    m.cooling_name_other = "Diğer";
    m.submitting = "Sonuçlar gönderiliyor...";
    m.submitted = "Gönderildi! Şuradan görüntüleyin:";
    m.production_unreachable = "Üretim API'sine ulaşılamıyor, localhost deneniyor...";
    m.submitted_local = "Yerel sunucuya gönderildi! Şuradan görüntüleyin:";
    m.submit_failed = "Gönderilemedi:";
    m.not_saved_online = "Sonuçlar yukarıda gösterildi ancak çevrimiçi kaydedilmedi.";
    m.skipped_no_submit = "Gönderim atlanıyor (--no-submit seçeneği).";
    m.submission_rejected = "Gönderim reddedildi:";
    m.done = "Bitti!";
    // The 30 seconds are fixed in this text, while `closing_in` receives its number through a
    // placeholder. If the closing delay changes, this sentence must be edited by hand.
    m.window_closing =
        "Pencere 30 saniye içinde kapanacak. Hemen çıkmak için Ctrl+C tuşlarına basın.";
    m.closing_in = "{}s içinde kapanıyor...";
    m.goodbye = "Hoşça kalın!";
    m.opening_browser = "Sonuçlar tarayıcınızda açılıyor...";
    m.test_debug_mode = "Hata Ayıklama Modu (yalnızca tanılama, 30s)";
    m.debug_banner = "\n  ==================== HATA AYIKLAMA MODU ====================";
    m.debug_not_saved = "Sonuçlar ana veritabanına KAYDEDİLMEYECEK.";
    m.debug_troubleshooting = "  Bu, yalnızca sorun giderme amaçlı bir tanılama çalıştırmasıdır.";
    m.debug_nvidia_smi_found = "nvidia-smi: BULUNDU";
    m.debug_nvidia_smi_missing = "nvidia-smi: BULUNAMADI (NVIDIA GPU sıcaklığı okunamıyor)";
    m.debug_method_failed = "Başarısız/kullanılamıyor";
    // The length is part of the wording here and also in `test_debug_mode`, so both texts have to
    // follow the diagnostic run's duration.
    m.debug_stress_starting = "30 saniyelik tanılama stres testi başlatılıyor...";
    m.debug_results_title = "TANILAMA SONUÇLARI (ana veritabanına kaydedilmez)";
    m.debug_log_submitting = "Hata ayıklama günlüğü gönderiliyor...";
    m.debug_log_available = "Hata ayıklama günlüğü şurada:";
    m.debug_log_failed = "Hata ayıklama günlüğü gönderilemedi:";
    m.decimal_separator = ",";
    m.tool_timed_out = "{} zamanında yanıt vermedi; bu çalıştırmada bir daha sorgulanmayacak.";
    m.debug_log_skipped = "Hata ayıklama günlüğü gönderimi atlanıyor (--no-submit seçeneği).";
    m.answer_not_a_choice = "'{}' seçeneklerden biri değil. Numarasını veya adını yazın.";
    m.answer_default_used = "Kullanılabilir yanıt yok; varsayılan kullanılıyor.";
    // Filled with the typed answer, then the lower and the upper limit. The comma after the first
    // placeholder belongs to the sentence and is not a decimal separator.
    m.duration_out_of_range = "'{}', {} ile {} saniye arasında bir süre değil.";
    m.ambient_not_readable = "'{}' bir sıcaklık değil. Örn. 22, 22,5, 22°C veya 72F yazın.";
    m.ambient_out_of_range = "{}°C, kabul edilen {} ile {}°C aralığının dışında.";
    m.lang_unknown = "Bilinmeyen dil '{}', İngilizce kullanılıyor.";
    m.stress_stopped = "Erken durduruldu.";
    // Elapsed seconds come first and planned seconds second, as in the Russian text: a 120-second
    // run stopped after 45 reads "45s / 120s".
    m.summary_stopped_early = "Erken durduruldu: {}s / {}s.";
    m.result_kept = "Sonuç şurada saklandı: {}";
    // The command arrives through the placeholder, so the catalog holds no copy of it that could
    // fall behind or be translated by mistake.
    m.resend_hint = "Daha sonra şununla gönderin: {}";
    m.result_not_kept = "Sonuç saklanamadı: {}";
    m.resend_nothing = "Gönderilecek saklı sonuç yok.";
    m.resend_sent = "{} gönderildi. Görüntüle:";
    m.resend_failed = "{} gönderilemedi, saklı kalıyor:";
    m.resend_refused = "{} reddedildi ve siliniyor:";
    m.open_link_yourself = "Sonucu görmek için yukarıdaki bağlantıyı tarayıcınızda açın.";
    // The break falls inside a sentence: the space after "kullanıcısına" keeps it apart from
    // "okutuyor" once the compiler has joined the two literals.
    m.power_needs_root =
        "CPU gücü kaydedilmiyor: bu çekirdek RAPL enerji sayacını yalnızca root kullanıcısına "
        "okutuyor. Kaydetmek için calorimon'u root olarak çalıştırın (sudo calorimon).";
    m.summary_cpu_plateau = "CPU plato:";
    m.summary_gpu_plateau = "GPU plato:";
    m.summary_steady = "Kararlı durum:";
    m.steady_reached = "ulaşıldı";
    m.steady_not_reached = "ulaşılmadı";
    m.steady_more_time = "ulaşılmadı, muhtemelen yaklaşık {} saniye daha gerekiyor (tahmin)";
    m.summary_cpu_estimate = "CPU plato (tahmin):";
    m.steady_in_about = "yaklaşık {} dk içinde kararlı";
    m.summary_steady_after = "{} dk {} sn sonra kararlı.";
    // The placeholder is a number of minutes, not seconds: a 300-second run has to be passed as 5.
    m.summary_still_rising = "{} dakika dolduğunda hâlâ yükseliyordu.";
    m.summary_resistance_estimate = "Isıl direnç (tahmin):";
    m.summary_cpu_power = "CPU gücü:";
    m.summary_gpu_power = "GPU gücü:";
    m.summary_resistance = "Isıl direnç:";
    m.summary_peak_clock = "CPU en yüksek saat hızı:";
    m.summary_cpu_throttle = "CPU kısma olayları:";
    m.summary_gpu_throttle = "GPU ısıl kısma:";
    m.summary_fan = "Fan (maks.):";
    m.preview_heading =
        "Gönderilecek belge, {} bayt (burada okunsun diye düzenlendi; sıkışık biçimde gönderilir):";
    // "e" and "H" stand for evet and hayır; the capital marks "no" as the default by the usual
    // prompt convention. If the letter for yes changes, `preview_yes_words` must change with it.
    m.preview_question = "Bu belge gönderilsin mi? [e/H]:";
    m.preview_yes_words = "e,evet";
    m.preview_not_sent = "Hiçbir şey gönderilmedi.";
    // The ending sits on "adres" and not on the inserted address, so the sentence is correct for
    // whatever address is filled in. The deletion key is the second value.
    m.delete_hint = "Silmek için {} adresini açın ve bu silme anahtarını girin: {}";
    m.redirect_not_sent = "hizmet {} adresine bir yönlendirmeyle yanıt verdi: gönderilmedi";
    return m;
}

}  // namespace

// The initializer is a constant expression, so the record is complete before any code runs, and
// initializers in other files can read it without depending on start-up order.
constexpr Messages kTurkish = turkish();
// Breaks the build, not the run, when a text is missing: a key added to the list in messages.h has
// to be given a Turkish text here before the program compiles again.
static_assert(all_filled(kTurkish), "every Turkish text is written");

}  // namespace calorimon
