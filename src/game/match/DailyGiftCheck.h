#pragma once
// The login gift's check at the end of a launch's first match. The gift lives in progression/,
// above the match, and sets `instance` to itself.
namespace game {

class DailyGiftCheck {
  public:
    static inline DailyGiftCheck* instance = nullptr;
    virtual void OnStart() = 0;

  protected:
    ~DailyGiftCheck() = default;
};

inline void RunDailyGiftCheck() {
    if (DailyGiftCheck::instance) DailyGiftCheck::instance->OnStart();
}

} // namespace game
