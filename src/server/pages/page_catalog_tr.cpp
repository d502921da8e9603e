// The pages' Turkish texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Builds one PageTexts with the Turkish wording, in a form the compiler can evaluate, and the
// table is checked by the assertion that follows it. Turkish word order often turns the arguments
// round, so a text may use the second before the first; the number says which value it is, not
// where it stands. Turkish endings also change with the sound of the word before them, so where a
// value needs one, the text usually hangs it on a fixed word after the value. Keep that word when
// rewording, or the ending will suit some values only.
constexpr PageTexts turkish() {
    // Starts from the defaults of PageTexts, so a field not assigned below keeps its default and
    // it is up to all_filled to judge it.
    PageTexts t{};
    t.language_name = "Türkçe";
    t.decimal_mark = ",";
    // Turkish writes the sign before the number: 45 gives "%45". The argument must come without a
    // sign of its own.
    t.percent = "%{1}";
    t.quantity = "{1}";
    t.client_name = "{1}";
    t.site_tagline = "yük altında ne kadar ısınıyor?";
    // Neighbouring literals are joined with nothing between them, so a split text keeps the space
    // at the end of each piece but the last; without it "derece" and "cinsindendir" would run
    // together.
    t.site_footer =
        "Sonuçlar calorimon komut satırı aracı tarafından gönderildi. Sıcaklıklar santigrat derece "
        "cinsindendir.";
    t.site_open_data = "Tüm sonuçlar açık veridir, kamu malıdır (CC0 1.0): indirme ve lisans.";
    t.language_label = "Dil";
    t.not_measured = "ölçülmedi";
    t.not_given = "belirtilmedi";
    t.cooling_stock = "kutu soğutucusu";
    t.cooling_air = "hava soğutucu";
    t.cooling_aio = "hepsi bir arada sıvı soğutucu";
    t.cooling_custom_loop = "özel su soğutma devresi";
    t.cooling_passive = "pasif (fansız)";
    t.cooling_other = "diğer soğutma";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU ve GPU";
    t.duration_seconds = "{1} sn";
    t.duration_minutes = "{1} dk";
    t.duration_hours = "{1} sa";
    t.duration_hours_minutes = "{1} sa {2} dk";
    // A dash instead of words for "from" and "to", which in Turkish would be endings that vary
    // with the number before them. reason_ambient_outside writes its range with a dash for the
    // same effect.
    t.range_to = "{1} – {2}";
    t.unknown_cpu = "Bilinmeyen CPU";
    t.unknown_gpu = "Bilinmeyen GPU";
    // The load comes first and the subject last, the reverse of the argument order. With "CPU" as
    // the second argument it opens "CPU yükü altında".
    t.result_title = "{2} yükü altında {1}";
    t.result_meta_test = "{1} testi";
    // Holds code tags, so it must reach the page as markup; if escaped, the reader would see the
    // tags themselves.
    t.first_invite =
        "Bunu henüz kimse karşılaştırmadı: <code>calorimon</code> aracını buna benzer başka bir "
        "makinede ya da soğutmayı değiştirdikten sonra yeniden çalıştırın; bu sayfa her "
        "çalıştırmanın nerede durduğunu gösterecek.";
    t.not_ranked_heading = "Sıralanmadı";
    t.not_ranked_intro =
        "Bu sonuç saklanır ve burada gösterilir, ancak tüm karşılaştırmaların dışında tutulur, "
        "çünkü:";
    t.during_run = "Çalıştırma sırasında";
    // The last minute named here is the same plateau that chart_aria gives as "son 60 sn" and
    // board_rise_note as "son dakikadaki". Each text spells the length out, so they have to change
    // together.
    t.chart_caption =
        "Her {1} saniyede bir nokta; gölgeli bant son dakikadır, yukarıdaki değerlerin alındığı "
        "plato; alttaki çizgiler kısılmayı gösterir.";
    t.legend_channel = "Kanal";
    t.legend_min = "En düşük";
    t.legend_mean = "Ortalama";
    t.legend_max = "En yüksek";
    t.compare_title_results = "{1}, diğer {2} sonuçlarıyla karşılaştırıldı";
    t.compare_title_laptops = "{1}, diğer {2} dizüstü bilgisayarlarıyla karşılaştırıldı";
    // The model phrase, second in the argument list, comes before the tests, which are first.
    // same_laptop_model and same_part_model fit between "Aynı" and "için": "Aynı CPU modeli için".
    t.compare_note =
        "Aynı {2} için oda sıcaklığı belirtilmiş makul {1} testleri, {3}; bu sonuç diğerleri "
        "arasında sayılmaz.";
    t.same_laptop_model = "dizüstü modeli";
    t.same_part_model = "{1} modeli";
    t.cohort_all = "Tüm soğutmalar";
    t.cohort_same_cooling = "Aynı soğutma: {1}";
    // A Turkish noun stays singular after a number, so one wording serves 1 and 20 alike.
    t.other_results = "{1} diğer sonuç";
    t.confidence_few = "karşılaştırmak için çok az";
    t.confidence_rough = "kaba";
    t.confidence_solid = "sağlam";
    t.ranked_resistance = "termal direnç {1}";
    t.ranked_rise = "oda sıcaklığı üzerindeki artış {1}";
    // The total comes before the part: with 12 as the second argument and 40 as the third it reads
    // "40 sonucun 12 kadarından daha serin". The ending sits on "kadar" because on the number
    // itself it would vary, as in 3'ten but 6'dan. The strong tags are markup and must not be
    // escaped.
    t.standing_sentence =
        "Bu sonucun değeri ({1}): {3} sonucun <strong>{2}</strong> kadarından daha serin.";
    t.too_few_yet =
        "Karşılaştırmak için henüz çok az sonuç var: bu donanıma sahip daha fazla kişi calorimon "
        "çalıştırdığında yeniden gelin.";
    // Left without a full stop, like histogram_rise, because histogram_aria and histogram_caption
    // carry on after it with a comma or a semicolon.
    t.histogram_resistance = "Bu grubun termal dirençleri, {1} °C/W aralıklar";
    t.histogram_rise = "Bu grubun oda sıcaklığı üzerindeki artışları, {1} °C aralıklar";
    t.histogram_aria = "{1}, bu sonuç işaretli";
    t.histogram_caption = "{1}; çizgi bu sonucu gösterir.";
    t.runs_heading = "Bu makinenin çalıştırmaları";
    t.runs_note =
        "Aynı testin her çalıştırması bir öncekiyle karşılaştırılır: oda sıcaklığı üzerinde daha "
        "düşük artış daha serin çalışma demektir.";
    t.column_date = "Tarih";
    t.column_test = "Test";
    t.column_cooler = "Soğutucu";
    t.column_room = "Oda";
    t.column_plateau = "Plato";
    t.column_rise = "Artış";
    t.column_change = "Değişim";
    t.this_run = "{1} (bu çalıştırma)";
    t.change_first = "ilk";
    t.temperatures_heading = "Sıcaklıklar";
    t.column_idle = "Boşta";
    t.column_load = "Yükte";
    t.column_rise_idle = "Boşta olana göre artış";
    t.column_rise_room = "Oda sıcaklığına göre artış";
    t.column_peak_usage = "En yüksek kullanım";
    t.machine_heading = "Makine";
    t.fact_cpu_cores = "CPU çekirdekleri";
    t.fact_video_memory = "Video belleği";
    t.fact_os = "İşletim sistemi";
    t.fact_device = "Cihaz";
    t.fact_laptop_model = "Dizüstü modeli";
    t.fact_cooling = "Soğutma";
    t.fact_cooler_model = "Soğutucu modeli";
    t.fact_room = "Oda sıcaklığı";
    t.fact_cpu_sensor = "CPU sensörü";
    t.fact_gpu_sensor = "GPU sensörü";
    // A statement to readers about what is and is not uploaded. The text enforces nothing, so it
    // has to be revised whenever the data that calorimon sends changes.
    t.sent_note =
        "Gönderilenler: donanım modelleri, işletim sistemi, soğutma, sıcaklıklar, yük kaydı ve "
        "aracın sürümü. Gönderilmeyenler: bilgisayar adı, kullanıcı adı, seri numaraları, "
        "adresler. Oturum kimliği bir özettir (hash) ve hiçbir zaman gösterilmez.";
    // The reading_at_ phrases tell when or where a figure was taken and stand before it, since
    // figure_reading puts its second argument first: "kararlı durumda 65 °C". The reading_ phrases
    // after them name groups of runs and do not fit that place.
    t.reading_at_steady = "kararlı durumda";
    t.reading_at_unsteady = "henüz ısınırken";
    t.reading_at_single = "yükün sonunda";
    t.reading_at_board = "bir anakart sensöründe";
    t.reading_steady = "kararlı durum çalıştırmaları (sıcaklık oturmuştu)";
    t.reading_unsteady = "sıcaklığı sonda hâlâ yükselen çalıştırmalar";
    t.reading_single = "yükün sonundaki tekil okumalar (kayıt yok)";
    t.reading_board = "parçanın içinde değil, anakarttaki bir sensörün okumaları";
    t.figure_reading = "{2} {1}";
    t.rise_over_room = "{2} odada {1}";
    // Order of use is reading, number, power, rise. A rise of 45 °C at 90 W is 45 / 90 = 0.5,
    // giving "kararlı durumda 0,5 °C/W (90 W güçte 45 °C)". The unit °C/W is in the text, so only
    // the bare number is passed for it.
    t.figure_resistance = "{2} {1} °C/W ({4} güçte {3})";
    t.standing_first = "burada türünün ilk {1} çalıştırması";
    // The 1 is fixed in the text and the first argument is the kind of run; in standing_few the
    // first is the count and the kind is second. Passing one text's arguments to the other would
    // print a count where a name belongs.
    t.standing_few_one =
        "şimdiye kadar yalnızca 1 başka {1} çalıştırması: karşılaştırmak için çok az";
    t.standing_few =
        "şimdiye kadar yalnızca {1} başka {2} çalıştırması: karşılaştırmak için çok az";
    // With 12, 40 and "CPU" it reads "40 CPU çalıştırmasının 12 kadarından daha serin"; the fourth
    // argument is the remark in brackets, for which the confidence_ phrases are worded.
    t.standing_cooler = "{2} {3} çalıştırmasının {1} kadarından daha serin ({4})";
    t.sentence_no_temperature =
        "Yük altında hiçbir {1} sıcaklığı okunmadı, bu yüzden bu sonuç karşılaştırılamaz.";
    t.sentence_not_ranked = "{1} {2}: {3}.";
    t.sentence_unknown_model = "{1} {2}: sıralanmadı, çünkü {1} modeli bilinmiyor.";
    t.sentence_ranked = "{1}: {2}.";
    // A fragment for the end of sentence_not_ranked, which supplies the full stop; adding one here
    // would double it.
    t.not_ranked_implausible = "sıralanmadı, çünkü sonuç makul görünmüyor";
    t.not_ranked_no_room = "sıralanmadı, çünkü oda sıcaklığı belirtilmedi";
    t.explain_no_room =
        "Tek başına bir sıcaklık, soğutma kadar oda hakkında da bilgi verir; bu yüzden sonuçlar "
        "yalnızca oda sıcaklığı üzerindeki artışlarına göre sıralanır.";
    t.explain_implausible =
        "Hepsi birden doğru olamayacak okumalar saklanır, ancak asla sıralanmaz.";
    t.explain_resistance =
        "°C/W, parçanın çektiği watt başına oda sıcaklığı üzerindeki artıştır: ne kadar düşükse o "
        "kadar iyidir ve ham sıcaklığın aksine ne odaya ne de parçaya verilen güce bağlıdır.";
    // Worked case: 65 °C in a 20 °C room and 70 °C in a 25 °C room both give a rise of 45 °C, so
    // the warmer room does not count against the cooler.
    t.explain_rise =
        "Oda sıcaklığı üzerindeki artış, parçanın sıcaklığından odanın sıcaklığının "
        "çıkarılmasıdır: ham sıcaklığın aksine soğuk bir odayı övmez, sıcak bir odayı suçlamaz.";
    t.chart_temperature = "Sıcaklık";
    t.chart_power = "Güç";
    t.chart_cpu_clock = "CPU saat hızı";
    t.chart_cpu_temperature = "CPU sıcaklığı";
    t.chart_gpu_temperature = "GPU sıcaklığı";
    t.chart_cpu_power = "CPU paket gücü";
    t.chart_gpu_power = "GPU gücü";
    t.chart_plateau = "plato";
    t.chart_throttle = "kısılma";
    t.chart_cpu_throttle = "CPU kısılma olayları";
    t.chart_gpu_throttled = "GPU kısıldı";
    // "kadarı" carries the ending, so the share can be any number: "zamanın %12 kadarı".
    t.chart_share_of_time = "zamanın {1} kadarı";
    t.chart_aria = "{1} boyunca yük kaydı: {2}; son 60 sn plato olarak gölgeli";
    t.coolers_title = "{1} için soğutucular";
    // "işlemcisinin" takes the ending that the sentence needs, so the model name before it stays
    // unchanged whatever letter or digit it ends in.
    t.coolers_description =
        "Her soğutucunun {1} işlemcisinin yük altında oda sıcaklığının ne kadar üzerine çıkmasına "
        "izin verdiği, termal dirence ve artışa göre.";
    t.coolers_note =
        "Her soğutucunun bu CPU'yu yük altında oda sıcaklığına ne kadar yakın tuttuğu; oda "
        "sıcaklığını belirten makul masaüstü CPU ve CPU-GPU testlerinden. En serini önce.";
    t.board_resistance = "Termal dirence göre";
    t.board_resistance_note =
        "CPU gücü bilinen kararlı durum çalıştırmaları: watt başına oda üzerindeki derece, düşük "
        "olan daha iyidir. En az {1} böyle çalıştırması olan soğutucular.";
    t.board_rise = "Kararlı durumda oda sıcaklığı üzerindeki artışa göre";
    t.board_rise_note =
        "Kararlı durum çalıştırmaları: CPU'nun son dakikadaki sıcaklığı eksi oda sıcaklığı. En az "
        "{1} böyle çalıştırması olan soğutucular.";
    t.board_single = "Tekil okumalar";
    t.board_single_note =
        "Kaydı olmayan çalıştırmalar (aracın eski sürümleri): yükün sonundaki tek okuma eksi oda "
        "sıcaklığı. Yukarıdaki kararlı durum tablolarıyla karşılaştırılamaz.";
    t.board_no_rows = "Henüz hiçbir soğutucunun bu CPU ile {1} böyle çalıştırması yok.";
    // The total is the second argument and the number shown the first: 20 and 35 give "35
    // soğutucudan medyanı en düşük 20 tanesi gösteriliyor."
    t.board_shown = "{2} soğutucudan medyanı en düşük {1} tanesi gösteriliyor.";
    t.column_cooling = "Soğutma";
    t.column_runs = "Çalıştırma";
    t.column_median_resistance = "Medyan °C/W";
    t.column_median_rise = "Medyan artış";
    // IQR is the distance between the first and third quartiles, the middle half that groups_note
    // puts in words as "ortadaki yarı".
    t.column_spread = "Yayılım (IQR)";
    t.column_other_rise = "Medyan artış (çalıştırma)";
    t.column_other_resistance = "Medyan °C/W (çalıştırma)";
    t.debug_title = "Tanılama günlüğü";
    t.debug_meta =
        "calorimon {1} tarafından bir tanılama çalıştırmasından (<code>--test debug</code>) sonra "
        "yüklendi";
    t.debug_description =
        "calorimon aracının bir makinenin sensörlerinden ve yükünden gördükleri, gönderdiği "
        "haliyle.";
    t.not_found = "Bulunamadı";
    t.no_result = "Bu kimliğe sahip bir sonuç yok.";
    t.no_debug_log = "Bu kimliğe sahip bir tanılama günlüğü yok.";
    t.not_a_cpu = "Bu bir CPU modelinin adresi değil.";
    t.busy_heading = "Meşgul";
    t.busy_message = "Hizmet şu anda meşgul; birazdan yeniden deneyin.";
    t.unavailable_heading = "Birazdan yeniden deneyin";
    t.unavailable_message =
        "Sonuç veritabanına şu anda ulaşılamıyor; birkaç saniye sonra yeniden deneyin.";
    t.failed_heading = "Bir şeyler ters gitti";
    t.failed_message = "Bu sayfa şu anda oluşturulamıyor; hata bizde ve kayda geçirildi.";
    // The reason_ texts complete not_ranked_intro, which ends in "çünkü:", so they stay in the
    // form of a clause with no full stop.
    t.reason_cpu_idle_above_load = "CPU boşta sıcaklığı yük sıcaklığından yüksek";
    t.reason_gpu_idle_above_load = "GPU boşta sıcaklığı yük sıcaklığından yüksek";
    t.reason_ambient_above_cpu_idle = "oda sıcaklığı CPU boşta sıcaklığından yüksek";
    t.reason_ambient_above_gpu_idle = "oda sıcaklığı GPU boşta sıcaklığından yüksek";
    t.reason_ambient_outside = "oda sıcaklığı {1}–{2} °C aralığının dışında";
    t.reason_no_room =
        "oda sıcaklığı belirtilmedi ve o olmadan iki makine adil biçimde karşılaştırılamaz";
    t.column_newest_run = "En yeni çalıştırma";
    t.groups_title = "Test ve okuma türüne göre";
    // Quotes the heading held in column_newest_run word for word; if that heading is renamed, the
    // quotation must follow or the note will point to a column the reader cannot find.
    t.groups_note =
        "Test ve okuma türüne göre: sonuçlar, oda sıcaklığının üzerindeki medyan artış ve "
        "yayılımı (ortadaki yarı) ile gücü ölçülenlerin watt başına medyan °C değeri. “En yeni "
        "çalıştırma”, aşağıdaki en yeni sonuçlar arasından satırın en sonuncusuna bağlanır.";
    t.column_part = "Parça";
    t.column_reading = "Okuma";
    t.newest_results = "En yeni sonuçlar";
    t.every_cpu_model = "Tüm CPU modelleri";
    t.every_gpu_model = "Tüm GPU modelleri";
    t.every_laptop_model = "Tüm dizüstü modelleri";
    t.compare_with_previous = "Bu çalıştırmayı öncekiyle karşılaştır";
    // The argument is a whole phrase rather than a number: with plausible_many filled in for 12,
    // the sentence has "12 makul sonuç" in its middle.
    t.cpu_results_note = "Bu CPU'yu yükleyen testlerden {1}, dizüstüler dahil.";
    t.no_cpu_result_yet = "Bu CPU için henüz makul bir sonuç yok.";
    t.board_note_gpu =
        "GPU'yu yükleyen testlerden bu GPU modelinin {1}. Her sonuç, benzer sonuçlarla "
        "karşılaştırıldığı sayfasına bağlanır.";
    t.board_note_laptop =
        "Test neyi yüklemiş olursa olsun bu dizüstü modelinin {1}. Her sonuç, benzer sonuçlarla "
        "karşılaştırıldığı sayfasına bağlanır.";
    t.no_model_result_yet = "Bu model için henüz makul bir sonuç yok.";
    t.model_description =
        "calorimon aracının gönderdiği {1} sonuçları: yük altında oda sıcaklığının ne kadar üstüne "
        "çıktığı.";
    t.laptop_title = "Dizüstü {1}";
    // The one and many forms are the same on purpose, here and for results_one and results_many:
    // Turkish does not mark the plural after a number, but PageTexts has a field for each.
    t.plausible_one = "{1} makul sonuç";
    t.plausible_many = "{1} makul sonuç";
    t.results_one = "{1} sonuç";
    t.results_many = "{1} sonuç";
    t.kind_cpu = "CPU";
    t.kind_gpu = "GPU";
    t.kind_laptop = "dizüstü";
    // An abbreviation takes its ending after an apostrophe, and the vowel follows how the letters
    // are spoken: "CPU'lar". The plurals stand as headings, so "Dizüstüler" has a capital that
    // kind_laptop lacks.
    t.kind_cpus = "CPU'lar";
    t.kind_gpus = "GPU'lar";
    t.kind_laptops = "Dizüstüler";
    t.most_tested_cpus = "En çok test edilen CPU'lar";
    t.most_tested_gpus = "En çok test edilen GPU'lar";
    t.most_tested_laptops = "En çok test edilen dizüstüler";
    t.no_results_cpu = "Henüz CPU sonucu yok.";
    t.no_results_gpu = "Henüz GPU sonucu yok.";
    t.no_results_laptop = "Henüz dizüstü sonucu yok.";
    // The argument is the order of the list, and order_by_name or order_by_count completes the
    // sentence: "..., ada göre." These phrases therefore stay lower case and without a stop.
    t.list_note_cpu = "Makul sonuçları olan tüm CPU modelleri, {1}.";
    t.list_note_gpu = "Makul sonuçları olan tüm GPU modelleri, {1}.";
    t.list_note_laptop = "Makul sonuçları olan tüm dizüstü modelleri, {1}.";
    t.list_empty_cpu = "Henüz hiçbir CPU modelinin sonucu yok.";
    t.list_empty_gpu = "Henüz hiçbir GPU modelinin sonucu yok.";
    t.list_empty_laptop = "Henüz hiçbir dizüstü modelinin sonucu yok.";
    t.list_about_cpu =
        "calorimon aracının gönderdiği sonuçları olan tüm CPU modelleri ve sayıları.";
    t.list_about_gpu =
        "calorimon aracının gönderdiği sonuçları olan tüm GPU modelleri ve sayıları.";
    t.list_about_laptop =
        "calorimon aracının gönderdiği sonuçları olan tüm dizüstü modelleri ve sayıları.";
    t.no_model_cpu = "Bu CPU modelinin henüz makul bir sonucu gönderilmedi.";
    t.no_model_gpu = "Bu GPU modelinin henüz makul bir sonucu gönderilmedi.";
    t.no_model_laptop = "Bu dizüstü modelinin henüz makul bir sonucu gönderilmedi.";
    t.order_by_name = "ada göre";
    t.order_by_count = "en çok sonucu olan önce";
    // "göre" is written once here and governs both arguments, so sort_name and sort_count carry
    // only the dative ending it requires: "ada veya sonuç sayısına göre sırala." order_by_name
    // includes its own "göre" and would repeat the word if used here.
    t.sort_sentence = "{1} veya {2} göre sırala.";
    t.sort_name = "ada";
    t.sort_count = "sonuç sayısına";
    t.column_model = "Model";
    t.column_results = "Sonuçlar";
    t.column_kind = "Tür";
    t.column_temperature = "Sıcaklık";
    t.page_previous = "Önceki sayfa";
    t.page_next = "Sonraki sayfa";
    t.page_number = "Sayfa {1}";
    t.list_page_title = "{1}, sayfa {2}";
    t.home_title = "CPU, GPU ve dizüstülerin ısıl sonuçları";
    t.home_description =
        "CPU, GPU ve dizüstülerin yük altında oda sıcaklığının ne kadar üstüne çıktığı; calorimon "
        "aracının gönderdiği sonuçlarla, model model karşılaştırmalı.";
    t.home_heading = "Yük altında ne kadar ısınıyor?";
    t.home_intro =
        "Calorimon, bir makinenin CPU'sunu veya GPU'sunu bir süre yükleyip sıcaklığının oda "
        "sıcaklığının ne kadar üstüne çıktığını ölçen bir komut satırı aracıdır. Bu site "
        "gönderilen sonuçları saklar ve her birini aynı model ve soğutucunun sonuçlarıyla "
        "karşılaştırır.";
    t.results_so_far = "Şimdiye kadarki sonuçlar";
    t.latest_results = "Son sonuçlar";
    t.no_result_yet = "Henüz hiç sonuç gönderilmedi.";
    t.search_title = "Model ara";
    t.search_result_title = "Arama: {1}";
    t.search_description =
        "calorimon aracının gönderdiği sonuçları olan CPU, GPU ve dizüstü modellerini bulun.";
    t.search_label = "CPU, GPU ve dizüstü modellerinde ara";
    t.search_button = "Ara";
    t.search_found = "Adında “{2}” geçen {1} model, en çok sonucu olan önce.";
    // The count appears twice, as the number found and as the limit: 50 gives "50 model (ilk 50;
    // ...)". It is true only when the list was cut at that number. The search text is the second
    // argument, as in search_found, but the first in search_none.
    t.search_found_capped =
        "Adında “{2}” geçen {1} model (ilk {1}; daha uzun bir metin deneyin), en çok sonucu olan "
        "önce.";
    t.search_none = "Hiçbir model adında “{1}” geçmiyor.";
    t.nav_home = "Ana sayfa";
    t.nav_search = "Arama";
    t.no_page = "Bu adreste sayfa yok.";
    t.no_list_page = "Listede böyle bir sayfa yok.";
    t.not_a_comparison = "Karşılaştırma değil";
    // The limits two and four are written as words, not passed as arguments, so the text must be
    // edited if the accepted number of results changes. The address form it describes is /compare/
    // followed by ids with a slash between them.
    t.compare_count_refused =
        "Bir karşılaştırma iki ila dört sonuç alır: /compare/ ardından eğik çizgiyle ayrılmış "
        "kimlikleri.";
    // A full stop after a number makes it an ordinal in Turkish, so 2 reads as "2." for second; it
    // does not end the sentence.
    t.compare_segment_not_id = "Adresin {1}. bölümü bir sonuç kimliği değil.";
    t.compare_named_twice = "{1} sonucu iki kez yazılmış: her sonucu bir kez karşılaştırın.";
    t.no_result_with_id = "{1} kimlikli bir sonuç yok.";
    t.no_result_with_ids = "{1} kimlikli sonuçlar yok.";
    t.chart_overlay_aria =
        "{1} çalıştırmanın zamana göre sıcaklıkları, her biri başlangıcından; en uzunu {2}";
    t.overlay_cpu_line = "Sonuç {1}: CPU sıcaklığı";
    t.overlay_gpu_line = "Sonuç {1}: GPU sıcaklığı";
    // Name, lowest, highest and mean, in that order: "Sonuç 1: CPU sıcaklığı: 40 °C ile 72 °C
    // arası, ortalama 65 °C".
    t.overlay_key = "{1}: {2} ile {3} arası, ortalama {4}";
    // Differences are taken from the first result, not from the neighbouring column: 70, 65 and 62
    // °C give -5 and -8. The ending in "1'e" is fixed because the number never varies.
    t.compare_meta = "{1} sonuç · her fark sonuç 1'e göredir";
    t.compare_heading = "Yan yana {1} sonuç";
    t.compare_description =
        "{1} calorimon sonucunun sıcaklıkları, oda üstü artışları, gücü ve watt başına °C "
        "değerleri yan yana, farklarıyla.";
    // The argument is the label put on the lowest cell, and compare_lowest fits it: "en düşük
    // olarak işaretlenir". Passing that field keeps the explanation and the label the same.
    t.compare_explain =
        "Her sonuç için bir sütun. Daha düşük sıcaklık, oda üstü artış veya watt başına °C daha "
        "serin çalışma demektir; bir satırın en düşüğü {1} olarak işaretlenir.";
    t.compare_lowest = "en düşük";
    t.compare_result_n = "Sonuç {1}";
    t.compare_sent = "{1}, gönderildi: {2}";
    t.compare_figures = "Değerler";
    t.compare_result = "Sonuç";
    t.compare_curves = "Her çalıştırma sırasında sıcaklık";
    t.compare_curves_caption =
        "Her çalıştırma başlangıcından, tek ölçekte; her sonuç için bir çizgi.";
    t.side_not_loaded = "yüklenmedi";
    t.side_steady = "sabit";
    t.side_unsteady = "hâlâ yükseliyor";
    t.side_single = "tek okuma";
    t.side_board = "kart sensörü";
    t.side_room = "Oda sıcaklığı";
    // In the side_ row names the argument is the part, such as CPU or GPU, and the ending falls on
    // the noun after it, so both parts share one wording.
    t.side_reading = "{1} okuması";
    t.side_temperature = "{1} sıcaklığı (plato veya yük)";
    t.side_rise = "{1} oda üstü artışı";
    t.side_power = "{1} gücü";
    t.side_resistance = "{1} watt başına °C";
    // Needed because a plateau is an average over the last minute's state while a single reading
    // is one moment at the end of the load; a gap between them may come from the method and not
    // from the cooling.
    t.side_caution_readings =
        "{1} sıcaklıkları aynı şekilde alınmadı ({2}): plato ile yük sonundaki tek okuma "
        "kendiliğinden farklıdır, bu yüzden dikkatle karşılaştırın.";
    t.side_caution_tests =
        "Testler farklı ({1}): tek başına yüklenen bir parça, kasayı yük altındaki başka bir "
        "parçayla paylaşandan daha serin çalışır.";
    t.delete_result_title = "Bu sonucu sil";
    t.delete_debug_title = "Bu hata ayıklama günlüğünü sil";
    t.delete_result_description = "Bir sonucun sahibinin onu kalıcı olarak sildiği yer.";
    t.delete_debug_description =
        "Bir hata ayıklama günlüğünün sahibinin onu kalıcı olarak sildiği yer.";
    // Result and debug log have separate texts throughout the delete_ fields, since the Turkish
    // noun takes a different ending in each sentence and could not be passed as one argument.
    t.delete_result_permanent =
        "Silme kalıcıdır: sonuç ve sayfası hemen kaybolur ve geri getirilemez.";
    t.delete_debug_permanent =
        "Silme kalıcıdır: hata ayıklama günlüğü ve sayfası hemen kaybolur ve geri getirilemez.";
    t.delete_no_longer_counts = "Artık hiçbir karşılaştırmada veya sıralamada sayılmaz.";
    t.delete_token_label = "Silme belirteci";
    t.delete_button = "Kalıcı olarak sil";
    t.delete_result_token_note =
        "calorimon aracı sonucu gönderirken silme belirtecini yazdırdı; onu yalnızca belirtece "
        "sahip olan silebilir.";
    t.delete_debug_token_note =
        "calorimon aracı hata ayıklama günlüğünü gönderirken silme belirtecini yazdırdı; onu "
        "yalnızca belirtece sahip olan silebilir.";
    // Tells the reader that nothing was deleted, so it suits only a refusal made before any data
    // is removed; the debug text below makes the same promise.
    t.delete_result_wrong_token = "Bu, bu sonucun silme belirteci değil; hiçbir şey silinmedi.";
    t.delete_debug_wrong_token =
        "Bu, bu hata ayıklama günlüğünün silme belirteci değil; hiçbir şey silinmedi.";
    t.deleted_title = "Silindi";
    t.deleted_result = "Sonuç kalıcı olarak silindi.";
    t.deleted_debug = "Hata ayıklama günlüğü kalıcı olarak silindi.";
    t.delete_this_result = "Bu sonucu sil";
    // The four arguments identify the result before it is lost: its id, the kind of test, when it
    // was sent and the cooling. "sonucunu" takes the ending, so the id is printed unchanged.
    t.delete_result_names = "Bu, {1} sonucunu siler ({2} testi), gönderildi {3}, soğutma: {4}.";
    t.start_heading = "Kendi makinenizi ölçün";
    t.start_what =
        "calorimon aracı CPU ve GPU'nuzu algılar, sıcaklıklarını kaydederken onları birkaç dakika "
        "yükler, ardından sonucu buraya gönderir ve kararını ve bağlantısını yazar.";
    // This and the next two texts end in a colon because a command follows each. start_source
    // begins in lower case as it continues this sentence with "ya da", so the order package,
    // source, run has to be kept.
    t.start_package = "Debian paketinden kurun:";
    t.start_source = "ya da kaynak klasöründe iki komutla derleyin:";
    t.start_run = "Sonra bir terminalde çalıştırın; neyi test edeceğini sorar:";
    return t;
}

}  // namespace

// Evaluated by the compiler, which is what lets the assertion below inspect the finished table.
constexpr PageTexts kTurkishPages = turkish();
// If all_filled returns false for the table, the build stops with this message, so the failure
// shows up before any page is served.
static_assert(all_filled(kTurkishPages), "every Turkish page text is written");

}  // namespace calorimon::server
