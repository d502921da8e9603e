/*
 * Checks the message catalog of every listed language, field by field, through a table that pairs
 * each key with a member of the message record. One test compares the shape of each text with its
 * English counterpart: placeholders, line breaks and outer blanks. Others compare chosen texts
 * with fixed wording and fill in the placeholders as a caller would. The small helpers at the top
 * do the lookup and the counting for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/i18n/catalog.h"
#include "cli/i18n/catalog_fields.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

// The loops below run over this list, so a new language is checked only after it has been added
// here.
constexpr Lang kAllLanguages[] = {Lang::En, Lang::Fr, Lang::Es, Lang::De, Lang::Pt,
                                  Lang::Tr, Lang::Ru, Lang::Ko, Lang::Ar};

// Returns the text of the record under the key; empty when no field has that key.
std::string_view text_of(const Messages& messages, std::string_view key) {
    // A linear search is enough for a test, and the first field with the key wins.
    for (const MessageField& field : kMessageFields) {
        if (field.key == key) {
            // The field holds a pointer to a member, which is applied to the given record; the
            // same key therefore works for each language.
            return messages.*field.text;
        }
    }
    // None of the given texts below is empty, so a mistyped key makes the comparison fail instead
    // of passing unnoticed.
    return {};
}

// Counts matches that do not overlap. The needle must not be empty: the search would then find it
// at the same position again and never end.
std::size_t count_of(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    // The search resumes behind the whole match, not one character further on.
    for (auto at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

// Blanks are spaces and newlines only, so a tab counts as text. If there is nothing else, the
// search gives npos and the whole text is returned; " 60 seconds" gives one space.
std::string_view leading_blanks(std::string_view text) {
    return text.substr(0, text.find_first_not_of(" \n"));
}

std::string_view trailing_blanks(std::string_view text) {
    const auto last = text.find_last_not_of(" \n");
    // A text of blanks alone is returned whole, as in the function above. Otherwise the part after
    // the last visible character is taken, which is empty when the text ends with it.
    return last == std::string_view::npos ? text : text.substr(last + 1);
}

// Placeholders are filled by position and blanks are part of the layout, so a translation may
// change the words but not this frame. English runs through the loop too and is compared with
// itself, which still checks it for empty texts and bad encoding.
TEST(Catalog, EveryTextKeepsTheEnglishShape) {
    const Messages& english = messages_for(Lang::En);
    for (const Lang lang : kAllLanguages) {
        const Messages& messages = messages_for(lang);
        for (const MessageField& field : kMessageFields) {
            const std::string_view text = messages.*field.text;
            const std::string_view original = english.*field.text;
            // Names the language and the key in a failure, since the loops check many texts on the
            // same source lines.
            const std::string where = std::string(lang_code(lang)) + "." + std::string(field.key);
            EXPECT_FALSE(text.empty()) << where;
            // Many texts contain characters of several bytes, and a damaged sequence would break
            // the output without changing any of the counts below.
            EXPECT_TRUE(is_valid_utf8(text)) << where;
            // With one placeholder too few, a value would be lost; with one too many, a bare pair
            // of braces would be shown to the user.
            EXPECT_EQ(count_of(text, "{}"), count_of(original, "{}")) << where;
            // The number of line breaks decides how many lines a message takes up on the screen.
            EXPECT_EQ(count_of(text, "\n"), count_of(original, "\n")) << where;
            // Leading spaces line up menu entries: " 60" has one so that it is as wide as "120".
            EXPECT_EQ(leading_blanks(text), leading_blanks(original)) << where;
            EXPECT_EQ(trailing_blanks(text), trailing_blanks(original)) << where;
        }
    }
}

// Addresses are compared, not contents. A language that silently fell back to English would return
// the same record, and only English itself may do that.
TEST(Catalog, EachLanguageHasItsOwnRecord) {
    for (const Lang lang : kAllLanguages) {
        const bool english = lang == Lang::En;
        EXPECT_EQ(&messages_for(lang) == &messages_for(Lang::En), english) << lang_code(lang);
    }
}

// One expected text, found by language and key. The views refer to string literals, which live as
// long as the program, so the table owns no text.
struct GivenText {
    Lang lang;
    std::string_view key;
    std::string_view text;
};

// Texts that must appear exactly as written here.
const GivenText kGivenTexts[] = {
    {Lang::En, "debug_banner", "\n  ==================== DEBUG MODE ===================="},
    {Lang::En, "debug_troubleshooting", "  This is a diagnostic run for troubleshooting only."},
    {Lang::En, "duration_60", " 60 seconds  (quick)"},
    {Lang::En, "stress_running", "Running {} stress test for {}s..."},
    {Lang::En, "ambient_question", "What’s your ambient room temperature? (optional)"},
    {Lang::En, "cooling_name_passive", "Passive / Fanless"},
    {Lang::Fr, "phase_idle", "Repos"},
    {Lang::Fr, "phase_load", "Charge"},
    {Lang::Fr, "invalid_test_type", "Type de test invalide '{}'. Utilisez : cpu, gpu ou both"},
    {Lang::Fr, "invalid_cooling_type",
     "Type de refroidissement invalide '{}'. Utilisez : stock, air, aio, custom_loop, passive ou "
     "other"},
    {Lang::Fr, "stress_running", "Lancement du test de stress {} pendant {}s..."},
    {Lang::Fr, "cpu_threads_spawned", "{} threads de stress CPU lancés"},
    {Lang::Fr, "gpu_stress_starting", "Lancement du stress GPU (WebGPU sur {})"},
    {Lang::Fr, "gpu_unavailable_fallback",
     "WebGPU non disponible ({}), utilisation du stress FP sur CPU"},
    {Lang::Fr, "closing_in", "Fermeture dans {}s..."},
    {Lang::Fr, "test_cpu_only", "CPU uniquement"},
    {Lang::Fr, "test_gpu_only", "GPU uniquement"},
    {Lang::Fr, "test_cpu_gpu", "CPU + GPU (recommandé)"},
    {Lang::Fr, "test_debug_mode", "Mode débogage (diagnostics uniquement, 30s)"},
    {Lang::Fr, "duration_60", " 60 secondes  (rapide)"},
    {Lang::Fr, "duration_120", "120 secondes  (recommandé)"},
    {Lang::Fr, "duration_180", "180 secondes  (approfondi)"},
    {Lang::Fr, "duration_300", "300 secondes  (prolongé)"},
    {Lang::Fr, "duration_custom", "Personnalisé"},
    {Lang::Fr, "cooling_stock", "Ventirad d'origine"},
    {Lang::Fr, "cooling_air", "Ventirad aftermarket"},
    {Lang::Fr, "cooling_aio", "Refroidissement AIO liquide"},
    {Lang::Fr, "cooling_custom_loop", "Watercooling custom"},
    {Lang::Fr, "cooling_passive", "Passif / Sans ventilateur"},
    {Lang::Fr, "cooling_other", "Autre"},
    {Lang::Fr, "cooling_skip", "Passer"},
    {Lang::Fr, "cooling_name_stock", "Ventirad d'origine"},
    {Lang::Fr, "cooling_name_air", "Aftermarket air"},
    {Lang::Fr, "cooling_name_aio", "AIO liquide"},
    {Lang::Fr, "cooling_name_custom_loop", "Boucle custom"},
    {Lang::Fr, "cooling_name_passive", "Passif / Sans ventilateur"},
    {Lang::Fr, "cooling_name_other", "Autre"},
    {Lang::Ar, "phase_idle", "خمول"},
    {Lang::Ar, "phase_load", "تحميل"},
    {Lang::Ar, "invalid_test_type", "نوع اختبار غير صالح '{}'. استخدم: cpu أو gpu أو both"},
    {Lang::Ar, "invalid_cooling_type",
     "نوع تبريد غير صالح '{}'. استخدم: stock, air, aio, custom_loop, passive أو other"},
    {Lang::Ar, "stress_running", "جارٍ تشغيل اختبار إجهاد {} لمدة {} ثانية..."},
    {Lang::Ar, "cpu_threads_spawned", "تم تشغيل {} خيط إجهاد CPU"},
    {Lang::Ar, "gpu_stress_starting", "بدء إجهاد GPU (WebGPU compute على {})"},
    {Lang::Ar, "gpu_unavailable_fallback", "WebGPU غير متاح ({})، استخدام إجهاد FP عبر CPU"},
    {Lang::Ar, "closing_in", "إغلاق خلال {} ثانية..."},
    {Lang::Ar, "test_cpu_only", "المعالج فقط"},
    {Lang::Ar, "test_gpu_only", "بطاقة الرسوميات فقط"},
    {Lang::Ar, "test_cpu_gpu", "المعالج + بطاقة الرسوميات (موصى به)"},
    {Lang::Ar, "test_debug_mode", "وضع التصحيح (تشخيص فقط، 30 ثانية)"},
    {Lang::Ar, "duration_60", " 60 ثانية  (سريع)"},
    {Lang::Ar, "duration_120", "120 ثانية  (موصى به)"},
    {Lang::Ar, "duration_180", "180 ثانية  (شامل)"},
    {Lang::Ar, "duration_300", "300 ثانية  (ممتد)"},
    {Lang::Ar, "duration_custom", "مخصص"},
    {Lang::Ar, "cooling_stock", "مبرّد أصلي"},
    {Lang::Ar, "cooling_air", "مبرّد هوائي بديل"},
    {Lang::Ar, "cooling_aio", "تبريد سائل AIO"},
    {Lang::Ar, "cooling_custom_loop", "دائرة تبريد مائي مخصصة"},
    {Lang::Ar, "cooling_passive", "تبريد سلبي / بدون مروحة"},
    {Lang::Ar, "cooling_other", "أخرى"},
    {Lang::Ar, "cooling_skip", "تخطي"},
    {Lang::Ar, "cooling_name_stock", "مبرّد أصلي"},
    {Lang::Ar, "cooling_name_air", "هوائي بديل"},
    {Lang::Ar, "cooling_name_aio", "AIO سائل"},
    {Lang::Ar, "cooling_name_custom_loop", "دائرة مخصصة"},
    {Lang::Ar, "cooling_name_passive", "سلبي / بدون مروحة"},
    {Lang::Ar, "cooling_name_other", "أخرى"},
    {Lang::Es, "phase_idle", "Reposo"},
    {Lang::Es, "invalid_test_type", "Tipo de prueba inválido '{}'. Use: cpu, gpu o both"},
    {Lang::Es, "stress_running", "Ejecutando prueba de estrés {} durante {}s..."},
    {Lang::Es, "duration_60", " 60 segundos  (rápido)"},
    {Lang::Es, "cooling_air", "Disipador de aire aftermarket"},
    {Lang::Es, "cooling_name_air", "Aftermarket aire"},
    {Lang::De, "phase_idle", "Leerlauf"},
    {Lang::De, "invalid_test_type", "Ungültiger Testtyp '{}'. Verwenden Sie: cpu, gpu oder both"},
    {Lang::De, "stress_running", "{} Stresstest läuft für {}s..."},
    {Lang::De, "duration_60", " 60 Sekunden  (schnell)"},
    {Lang::De, "cooling_air", "Aftermarket-Luftkühler"},
    {Lang::De, "cooling_name_air", "Aftermarket-Luft"},
    {Lang::Pt, "phase_idle", "Repouso"},
    {Lang::Pt, "invalid_test_type", "Tipo de teste inválido '{}'. Use: cpu, gpu ou both"},
    {Lang::Pt, "stress_running", "Executando teste de estresse {} por {}s..."},
    {Lang::Pt, "duration_60", " 60 segundos  (rápido)"},
    {Lang::Pt, "cooling_air", "Cooler de ar aftermarket"},
    {Lang::Pt, "cooling_name_air", "Aftermarket ar"},
    {Lang::Tr, "phase_idle", "Boşta"},
    {Lang::Tr, "invalid_test_type", "Geçersiz test türü '{}'. Kullanın: cpu, gpu veya both"},
    {Lang::Tr, "stress_running", "{} stres testi {}s boyunca çalıştırılıyor..."},
    {Lang::Tr, "duration_60", " 60 saniye  (hızlı)"},
    {Lang::Tr, "cooling_air", "Aftermarket Hava Soğutucu"},
    {Lang::Tr, "cooling_name_air", "Aftermarket Hava"},
    {Lang::Ru, "phase_idle", "Простой"},
    {Lang::Ru, "invalid_test_type", "Недопустимый тип теста '{}'. Используйте: cpu, gpu или both"},
    {Lang::Ru, "stress_running", "Запуск стресс-теста {} на {}с..."},
    {Lang::Ru, "duration_60", " 60 секунд  (быстрый)"},
    {Lang::Ru, "cooling_air", "Башенный кулер"},
    {Lang::Ru, "cooling_name_air", "Башенный кулер"},
    {Lang::Ko, "phase_idle", "유휴"},
    {Lang::Ko, "invalid_test_type", "잘못된 테스트 유형 '{}'. 사용: cpu, gpu 또는 both"},
    {Lang::Ko, "stress_running", "{} 스트레스 테스트 {}초 실행 중..."},
    {Lang::Ko, "duration_60", " 60초  (빠른)"},
    {Lang::Ko, "cooling_air", "애프터마켓 공랭 쿨러"},
    {Lang::Ko, "cooling_name_air", "애프터마켓 공랭"},
    {Lang::En, "decimal_separator", "."},
    {Lang::Fr, "decimal_separator", ","},
    {Lang::Es, "decimal_separator", ","},
    {Lang::De, "decimal_separator", ","},
    {Lang::Pt, "decimal_separator", ","},
    {Lang::Tr, "decimal_separator", ","},
    {Lang::Ru, "decimal_separator", ","},
    {Lang::Ko, "decimal_separator", "."},
    {Lang::Ar, "decimal_separator", "."},
};

// The comparison is byte for byte, so accents, typographic apostrophes, double spaces and the
// decimal separator all matter. A change of wording in the catalog has to be made in the table as
// well.
TEST(Catalog, FixedTranslationsAppearExactly) {
    for (const GivenText& given : kGivenTexts) {
        // The check does not stop at the first mismatch, so one run lists all texts that differ,
        // each with its language and key.
        EXPECT_EQ(text_of(messages_for(given.lang), given.key), given.text)
            << lang_code(given.lang) << "." << given.key;
    }
}

// The announcement has two placeholders that look alike, so only their order tells them apart: the
// test type is filled in first and the seconds second. The message has to read correctly with the
// values in that order.
TEST(Catalog, StressAnnouncementTakesTypeThenSeconds) {
    for (const Lang lang : kAllLanguages) {
        // The inner call uses up the first placeholder, so the outer one finds the second as the
        // first that is left. Neither inserted value contains braces, so it cannot be mistaken for
        // a placeholder.
        const std::string filled =
            fill_first(fill_first(messages_for(lang).stress_running, "CPU"), "120");
        const auto type = filled.find("CPU");
        const auto seconds = filled.find("120");
        // A missing value would give npos, and comparing positions would then mean nothing, so the
        // test ends here instead of going on.
        ASSERT_NE(type, std::string::npos) << lang_code(lang);
        ASSERT_NE(seconds, std::string::npos) << lang_code(lang);
        EXPECT_LT(type, seconds) << lang_code(lang);
        // Both placeholders must be used up by the two calls; a third would remain visible.
        EXPECT_FALSE(contains(filled, "{}")) << lang_code(lang);
    }
    // In German the sentence starts with a placeholder, so this covers an insertion at position 0.
    EXPECT_EQ(fill_first(fill_first(messages_for(Lang::De).stress_running, "CPU"), "120"),
              "CPU Stresstest läuft für 120s...");
    // Arabic is displayed from right to left but stored in reading order, so the type still comes
    // before the seconds in the string.
    EXPECT_EQ(fill_first(fill_first(messages_for(Lang::Ar).stress_running, "CPU"), "120"),
              "جارٍ تشغيل اختبار إجهاد CPU لمدة 120 ثانية...");
}

}  // namespace
}  // namespace calorimon
