/*
 * Each fixed step hashes the poses of the active bodies from a fresh start, then folds that hash
 * into a running one covering the steps so far. Open has to come before the steps that are to be
 * written, and Finish commits the file.
 */
#include "app/TraceHash.h"

#include <cstdio>
#include <cstring>

#include "engine/automation/Automation.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace app {
namespace {

constexpr uint64_t kPrime = 1099511628211ull;

// Hashes the bit pattern, not the value, so even 0.0 and -0.0 differ. Shifting takes the low byte
// first on any byte order.
void Mix(uint64_t& h, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= kPrime;
    }
}

std::string Hex(uint64_t v) {
    // Sixteen digits and the terminator; 255 gives 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

} // namespace

TraceHash::TraceHash(engine::World& world) : world_(world) {
    engine::Automation::SetSection("trace", [this] {
        return nlohmann::json{{"fixedSteps", steps_}, {"hash", Hex(running_)}};
    });
}

// The section's callback captures this, so it must not outlive the object.
TraceHash::~TraceHash() { engine::Automation::RemoveSection("trace"); }

void TraceHash::FixedStep(float) {
    uint64_t h = 14695981039346656037ull;
    int bodies = 0;
    for (const auto& obj : world_.objects()) {
        if (!obj->activeInHierarchy()) continue;
        auto* body = obj->GetComponent<engine::Rigidbody2D>();
        if (!body) continue;
        engine::Vec2 p = body->position();
        Mix(h, p.x);
        Mix(h, p.y);
        Mix(h, body->rotation());
        ++bodies;
    }
    ++steps_;
    // Folding in the step's hash carries a difference forward into later running values.
    for (int i = 0; i < 8; ++i) {
        running_ ^= (h >> (8 * i)) & 0xffu;
        running_ *= kPrime;
    }
    line_.clear();
    line_ += std::to_string(steps_) + " " + std::to_string(engine::Time::frameCount) + " " +
             std::to_string(bodies) + " " + Hex(h) + " " + Hex(running_) + "\n";
    out_.Append(line_);
}

bool TraceHash::Open(const std::filesystem::path& file, std::string& error) {
    std::string why;
    if (out_.Open(file, &why)) return true;
    error = "--trace-hash: cannot write the trace: " + why;
    return false;
}

bool TraceHash::Finish(std::string& error) {
    std::string why;
    if (out_.Commit(&why)) return true;
    error = "cannot write the trace: " + why;
    return false;
}

} // namespace app
