#pragma once
// The one failure of authored content: a file that cannot be read, or an entry whose field is missing
// or wrong. Start-up stops on it, so the message must tell the author exactly where to look.
#include <stdexcept>
#include <string>

namespace game {

class ContentError : public std::runtime_error {
  public:
    // `entry` and `field` may be empty when the fault lies with the whole file (unreadable, not JSON).
    ContentError(std::string file, std::string entry, std::string field, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& entry() const { return entry_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

  private:
    std::string file_, entry_, field_, problem_;
};

} // namespace game
