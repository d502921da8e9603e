#include "server/pages/headline.h"

#include <cstdio>

#include "server/pages/page_text.h"

namespace calorimon::server {
namespace {

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// How the temperature was taken, after the figure: "at steady state", ...
std::string reading_phrase(Reading reading) {
    switch (reading) {
        case Reading::Steady:
            return "at steady state";
        case Reading::Unsteady:
            return "while still warming up";
        case Reading::Single:
            return "at the end of the load";
        case Reading::Board:
            return "on a board sensor";
    }
    return {};
}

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

std::string not_ranked_words(const StoredSubmission& result) {
    if (!result.implausible_reasons.empty()) {
        return "not ranked, because the result looks implausible";
    }
    return "not ranked, because no room temperature was given";
}

}  // namespace

std::string reading_words(Reading reading) {
    switch (reading) {
        case Reading::Steady:
            return "steady-state runs (the temperature had settled)";
        case Reading::Unsteady:
            return "runs whose temperature was still rising at the end";
        case Reading::Single:
            return "single readings at the end of the load (no record)";
        case Reading::Board:
            return "readings of a sensor on the board, not in the part";
    }
    return {};
}

std::string main_part(const SubmissionPayload& payload) {
    return payload.testType == "gpu" ? "gpu" : "cpu";
}

std::optional<std::string> figure_words(const PartFigures& figures, std::optional<double> room,
                                        Metric metric) {
    if (!figures.temp) {
        return std::nullopt;
    }
    const std::string reading = reading_phrase(figures.reading);
    if (!room) {
        return temperature_text(figures.temp) + " " + reading;
    }
    const std::string rise =
        rise_text(room, figures.temp) + " over a " + temperature_text(room) + " room";
    if (metric == Metric::Resistance && figures.resistance && figures.power) {
        return formatted("%.2f °C/W ", *figures.resistance) + reading + " (" + rise + " at " +
               formatted("%.0f W", *figures.power) + ")";
    }
    return rise + " " + reading;
}

std::string standing_words(const PartComparison& part) {
    const Standing& s = part.all.standing;
    const std::string name = part.all.key.name;
    if (s.others == 0) {
        return "the first " + name + " run of its kind here";
    }
    if (!enough_to_compare(s.others)) {
        return "only " + std::to_string(s.others) + " other " + name + " run" +
               (s.others == 1 ? "" : "s") + " so far: too few to compare";
    }
    return "cooler than " + std::to_string(s.cooler_than.value_or(0)) + "% of " +
           std::to_string(s.others) + " " + name + " runs (" +
           std::string(confidence_word(s.others)) + ")";
}

std::string part_sentence(const StoredSubmission& result, const Comparison& comparison,
                          const ResultFigures& figures, const std::string& part) {
    const std::optional<PartComparison>& done = compared(comparison, part);
    const Metric metric = done ? done->metric : Metric::Rise;
    const auto figure =
        figure_words(figures_for(figures, part), result.payload.ambientTemp, metric);
    if (!figure) {
        return "No " + upper(part) +
               " temperature was read under load, so this result cannot be "
               "compared.";
    }
    if (!comparison.not_ranked.empty()) {
        return upper(part) + " " + *figure + ": " + not_ranked_words(result) + ".";
    }
    if (!done) {
        return upper(part) + " " + *figure + ": not ranked, because the " + upper(part) +
               " model is not known.";
    }
    return *figure + ": " + standing_words(*done) + ".";
}

Headline headline_of(const StoredSubmission& result, const Comparison& comparison,
                     const ResultFigures& figures) {
    const std::string part = main_part(result.payload);
    Headline out;
    out.sentence = part_sentence(result, comparison, figures, part);
    const std::optional<PartComparison>& done = compared(comparison, part);
    out.first_of_kind = done && done->all.standing.others == 0;
    if (!comparison.not_ranked.empty() || !done) {
        out.explanation = result.implausible_reasons.empty()
                              ? "A temperature alone says as much about the room as about the "
                                "cooling, so results are ranked only by their rise over the room."
                              : "Readings that cannot all be right are kept, but never ranked.";
    } else if (done->metric == Metric::Resistance) {
        out.explanation =
            "°C/W is the rise over the room per watt the part drew: lower is better, and unlike "
            "the raw temperature it depends neither on the room nor on how much power the part "
            "was given.";
    } else {
        out.explanation =
            "The rise over the room is the part's temperature minus the room's: unlike the raw "
            "temperature, it does not flatter a cold room or blame a warm one.";
    }
    return out;
}

}  // namespace calorimon::server
