#include "game/content/ContentError.h"

namespace game {

namespace {

// "file: entry: field 'x': problem", leaving out the parts that are not known.
std::string Compose(const std::string& file, const std::string& entry, const std::string& field,
                    const std::string& problem) {
    std::string text = file.empty() ? std::string("<content>") : file;
    if (!entry.empty()) text += ": " + entry;
    if (!field.empty()) text += ": field '" + field + "'";
    text += ": " + problem;
    return text;
}

} // namespace

ContentError::ContentError(std::string file, std::string entry, std::string field, std::string problem)
    : std::runtime_error(Compose(file, entry, field, problem)), file_(std::move(file)),
      entry_(std::move(entry)), field_(std::move(field)), problem_(std::move(problem)) {}

} // namespace game
