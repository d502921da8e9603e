#include "cli/i18n/catalog.h"

#include "cli/i18n/catalog_records.h"

namespace calorimon {

const Messages& messages_for(Lang lang) {
    switch (lang) {
#define CALORIMON_LANGUAGE_CASE(value, code, record) \
    case Lang::value:                                \
        return record;
        CALORIMON_LANGUAGES(CALORIMON_LANGUAGE_CASE)
#undef CALORIMON_LANGUAGE_CASE
    }
    return kEnglish;
}

}  // namespace calorimon
