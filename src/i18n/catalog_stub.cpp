// Placeholder until the language choice and the translations land: English only.
#include "i18n/catalog.h"

namespace calorimon {

std::string_view lang_code(Lang) {
    return "en";
}

Lang select_language(const std::optional<std::string>&, const Environment&) {
    return Lang::En;
}

Lang language_code(std::string_view) {
    return Lang::En;
}

const Messages& messages_for(Lang) {
    return kEnglish;
}

}  // namespace calorimon
