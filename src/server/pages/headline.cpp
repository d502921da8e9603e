/*
 * Turns a stored result and its comparison into the opening answer of its page. headline_of picks
 * the main part and has part_sentence build the sentence: figure_words supplies the measured
 * figure, then either standing_words places it in its cohort or a phrase says why it has no place.
 * Wording comes from the PageTexts record passed in, with values put into numbered slots, so word
 * order belongs to the language and not to this code. Standings, metrics and reasons arrive
 * already worked out. A missing temperature, room or comparison is a normal input with wording of
 * its own.
 */
#include "server/pages/headline.h"

#include <utility>

#include "common/protocol/ranges.h"
#include "common/util/text.h"
#include "server/domain/validation.h"
#include "server/pages/number_format.h"
#include "server/pages/page_text.h"

namespace calorimon::server {
namespace {

// How the temperature was taken, after the figure: "at steady state", ...
std::string_view reading_phrase(Reading reading, const PageTexts& t) {
    switch (reading) {
        case Reading::Steady:
            return t.reading_at_steady;
        case Reading::Unsteady:
            return t.reading_at_unsteady;
        case Reading::Single:
            return t.reading_at_single;
        case Reading::Board:
            return t.reading_at_board;
    }
    // Reached only by a value outside the enumerators; the empty view then leaves a gap in the
    // sentence instead of failing.
    return {};
}

// Returns a reference into the caller's figures, so it is valid only as long as they are. Anything
// but "cpu" selects the GPU, here and in the two helpers below.
const PartFigures& figures_for(const ResultFigures& figures, const std::string& part) {
    return part == "cpu" ? figures.cpu : figures.gpu;
}

const std::optional<PartComparison>& compared(const Comparison& comparison,
                                              const std::string& part) {
    return part == "cpu" ? comparison.cpu : comparison.gpu;
}

std::string upper(const std::string& part) {
    return part == "cpu" ? "CPU" : "GPU";
}

std::string_view not_ranked_words(const StoredSubmission& result, const PageTexts& t) {
    return result.implausible_reasons.empty() ? t.not_ranked_no_room : t.not_ranked_implausible;
}

}  // namespace

std::string_view reading_words(Reading reading, const PageTexts& t) {
    switch (reading) {
        case Reading::Steady:
            return t.reading_steady;
        case Reading::Unsteady:
            return t.reading_unsteady;
        case Reading::Single:
            return t.reading_single;
        case Reading::Board:
            return t.reading_board;
    }
    return {};
}

std::string reason_words(const std::string& reason, const PageTexts& t) {
    // The table pairs a stored reason with a member pointer, not with a text, so one static table
    // serves all languages; t.*words picks the wording at the call.
    static const std::pair<std::string_view, std::string_view PageTexts::*> known[] = {
        {CPU_IDLE_ABOVE_LOAD, &PageTexts::reason_cpu_idle_above_load},
        {GPU_IDLE_ABOVE_LOAD, &PageTexts::reason_gpu_idle_above_load},
        {AMBIENT_ABOVE_CPU_IDLE, &PageTexts::reason_ambient_above_cpu_idle},
        {AMBIENT_ABOVE_GPU_IDLE, &PageTexts::reason_ambient_above_gpu_idle},
        {NO_ROOM_TEMPERATURE, &PageTexts::reason_no_room},
    };
    for (const auto& [text, words] : known) {
        if (reason == text) {
            return std::string(t.*words);
        }
    }
    // rfind with position 0 tests for a prefix. This reason is matched by its beginning only, and
    // the limits shown are taken from AMBIENT_RANGE_C, not from the stored string.
    if (reason.rfind(AMBIENT_OUTSIDE, 0) == 0) {
        return fill_numbered(t.reason_ambient_outside,
                             {short_decimal_text(AMBIENT_RANGE_C.low, 1, t.decimal_mark),
                              short_decimal_text(AMBIENT_RANGE_C.high, 1, t.decimal_mark)});
    }
    return reason;
}

// The enough_to_compare test comes before the word is used, so a small cohort reads as too few
// whatever the word is. standing_words calls this only after passing the same test itself.
std::string_view confidence_text(std::int64_t others, const PageTexts& t) {
    const std::string_view word = confidence_word(others);
    if (!enough_to_compare(others)) {
        return t.confidence_few;
    }
    return word == "solid" ? t.confidence_solid : t.confidence_rough;
}

std::string main_part(const SubmissionPayload& payload) {
    return payload.testType == "gpu" ? "gpu" : "cpu";
}

std::optional<std::string> figure_words(const PartFigures& figures, std::optional<double> room,
                                        Metric metric, const PageTexts& t) {
    // The checks go from least to most data: no temperature gives no figure, and no room gives the
    // raw temperature, since a rise needs both.
    if (!figures.temp) {
        return std::nullopt;
    }
    const std::string_view reading = reading_phrase(figures.reading, t);
    if (!room) {
        return fill_numbered(t.figure_reading, {temperature_text(figures.temp, t), reading});
    }
    const std::string rise = fill_numbered(
        t.rise_over_room, {rise_text(room, figures.temp, t), temperature_text(room, t)});
    // A part compared by resistance still falls through to the rise below when its resistance or
    // power is absent. With both, 0.3095 is written as "0.31".
    if (metric == Metric::Resistance && figures.resistance && figures.power) {
        return fill_numbered(t.figure_resistance,
                             {decimal_text(*figures.resistance, 2, t.decimal_mark), reading, rise,
                              power_text(figures.power, t)});
    }
    return fill_numbered(t.figure_reading, {rise, reading});
}

std::string standing_words(const PartComparison& part, const PageTexts& t) {
    const Standing& s = part.all.standing;
    const std::string& name = part.all.key.name;
    // Zero others must be caught first, as there is nobody to be cooler than. One other has a text
    // without a number slot, because languages word the singular differently.
    if (s.others == 0) {
        return fill_numbered(t.standing_first, {name});
    }
    if (!enough_to_compare(s.others)) {
        return s.others == 1 ? fill_numbered(t.standing_few_one, {name})
                             : fill_numbered(t.standing_few, {std::to_string(s.others), name});
    }
    return fill_numbered(t.standing_cooler,
                         {percent_text(s.cooler_than.value_or(0), t), std::to_string(s.others),
                          name, confidence_text(s.others, t)});
}

std::string part_sentence(const StoredSubmission& result, const Comparison& comparison,
                          const ResultFigures& figures, const std::string& part,
                          const PageTexts& t) {
    const std::optional<PartComparison>& done = compared(comparison, part);
    // Without a comparison there is no metric to follow, so the figure is worded as a rise, which
    // needs only the two temperatures.
    const Metric metric = done ? done->metric : Metric::Rise;
    const auto figure =
        figure_words(figures_for(figures, part), result.payload.ambientTemp, metric, t);
    // The order of these checks decides which cause is named: a missing temperature wins over not
    // being ranked, and that wins over an unknown model. Past them, both figure and done hold a
    // value, so dereferencing them is valid.
    if (!figure) {
        return fill_numbered(t.sentence_no_temperature, {upper(part)});
    }
    if (!comparison.not_ranked.empty()) {
        return fill_numbered(t.sentence_not_ranked,
                             {upper(part), *figure, not_ranked_words(result, t)});
    }
    if (!done) {
        return fill_numbered(t.sentence_unknown_model, {upper(part), *figure});
    }
    return fill_numbered(t.sentence_ranked, {*figure, standing_words(*done, t)});
}

Headline headline_of(const StoredSubmission& result, const Comparison& comparison,
                     const ResultFigures& figures, const PageTexts& t) {
    const std::string part = main_part(result.payload);
    Headline out;
    out.sentence = part_sentence(result, comparison, figures, part, t);
    const std::optional<PartComparison>& done = compared(comparison, part);
    // done is tested first because reading through an empty optional is undefined.
    out.first_of_kind = done && done->all.standing.others == 0;
    // This condition has to come before the metric is read, as done may be empty. An unknown model
    // without implausible reasons also gets the explain_no_room text.
    if (!comparison.not_ranked.empty() || !done) {
        out.explanation = std::string(result.implausible_reasons.empty() ? t.explain_no_room
                                                                         : t.explain_implausible);
    } else if (done->metric == Metric::Resistance) {
        out.explanation = std::string(t.explain_resistance);
    } else {
        out.explanation = std::string(t.explain_rise);
    }
    return out;
}

}  // namespace calorimon::server
