#pragma once
// A debugging trace of where everything physical is: at every fixed step, a hash of the pose
// (position and rotation) of every body in the world (each fighter's parts, arrows, outfits), in
// the order the objects were made. Two runs that agree step for step have the same trace; the
// first line that differs is the step where they parted. The dump's "trace" section shows the
// running hash over every step so far.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/SafeFile.h"
#include "engine/core/World.h"

namespace app {

class TraceHash final : public engine::WorldService {
  public:
    explicit TraceHash(engine::World& world);
    ~TraceHash() override;
    void FixedStep(float dt) override;

    int64_t steps() const { return steps_; }
    uint64_t running() const { return running_; }
    // One line per fixed step ("step frame bodies hash running"), streamed to `file` as the steps
    // go: Open() checks the path before the first step, Finish() puts the file in place.
    bool Open(const std::filesystem::path& file, std::string& error);
    bool Finish(std::string& error);

  private:
    engine::World& world_;
    int64_t steps_ = 0;
    uint64_t running_ = 14695981039346656037ull;
    engine::AtomicFileWriter out_;
    std::string line_;
};

} // namespace app
