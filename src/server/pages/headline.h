#pragma once

#include <optional>
#include <string>

#include "server/domain/comparison.h"
#include "server/pages/page_texts.h"

namespace calorimon::server {

// The answer a result page opens with.
struct Headline {
    std::string sentence;     // one sentence: the best figure and where it stands
    std::string explanation;  // one line: what the figure is and why it beats the raw temperature
    bool first_of_kind = false;  // ranked, but no other result of its cohort yet
};

// Returns the part a result is mainly about: "gpu" for a GPU test, else "cpu".
std::string main_part(const SubmissionPayload& payload);

// Returns the figure of a part in words: "0.31 °C/W at steady state (+52.0 °C over a 20.6 °C room
// at 168 W)", "+52.0 °C over a 20.6 °C room at steady state" or, without a room temperature,
// "78.0 °C at the end of the load"; nullopt when the part has no temperature.
std::optional<std::string> figure_words(const PartFigures& figures, std::optional<double> room,
                                        Metric metric, const PageTexts& t);

// Returns where a compared part stands in words: "cooler than 52% of 21 Ryzen 7 5800X runs
// (solid)", "only 3 other Ryzen 7 5800X runs so far: too few to compare", or "the first Ryzen 7
// 5800X run of its kind here".
std::string standing_words(const PartComparison& part, const PageTexts& t);

// Returns the sentence of one part: its figure and where it stands, or why it is not ranked.
std::string part_sentence(const StoredSubmission& result, const Comparison& comparison,
                          const ResultFigures& figures, const std::string& part,
                          const PageTexts& t);

// Returns the headline of a result page, about its main part.
Headline headline_of(const StoredSubmission& result, const Comparison& comparison,
                     const ResultFigures& figures, const PageTexts& t);

// Returns a stored reason for not ranking a result in the language; a reason of no known kind as
// it is.
std::string reason_words(const std::string& reason, const PageTexts& t);

// Returns how a reading was taken, as a cohort is described: "steady-state runs", ...
std::string_view reading_words(Reading reading, const PageTexts& t);

// Returns how sure a standing among `others` results is: "too few to compare", "rough", "solid".
std::string_view confidence_text(std::int64_t others, const PageTexts& t);

}  // namespace calorimon::server
