#pragma once
// The game-wide handle on the preferences store: the app opens one store and installs it here;
// game code reads and writes keys through these calls at the moment a value changes.
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"

namespace engine {

class PlayerPrefs {
  public:
    static void Install(Prefs* store) { store_ = store; }
    static Prefs& Store();

    static bool HasKey(const std::string& k) { return Store().HasKey(k); }
    static void DeleteKey(const std::string& k) { Store().DeleteKey(k); }
    static int GetInt(const std::string& k, int def = 0) { return Store().GetInt(k, def); }
    static void SetInt(const std::string& k, int v) { Store().SetInt(k, v); }
    static float GetFloat(const std::string& k, float def = 0) { return Store().GetFloat(k, def); }
    static void SetFloat(const std::string& k, float v) { Store().SetFloat(k, v); }
    static std::string GetString(const std::string& k, const std::string& def = {}) {
        return Store().GetString(k, def);
    }
    static void SetString(const std::string& k, const std::string& v) { Store().SetString(k, v); }
    static std::vector<int> GetIntList(const std::string& k) { return Store().GetIntList(k); }
    static void SetIntList(const std::string& k, const std::vector<int>& v) { Store().SetIntList(k, v); }
    // A key written at every step (a running clock): saved at most once a second on its own.
    static void DeferKey(const std::string& k) { Store().DeferKey(k); }
    // The same through a Slot the caller keeps (Prefs::Slot): for keys read or written every step.
    static int GetInt(Prefs::Slot& s, std::string_view k, int def = 0) { return Store().GetInt(s, k, def); }
    static float GetFloat(Prefs::Slot& s, std::string_view k, float def = 0) { return Store().GetFloat(s, k, def); }
    static void SetFloat(Prefs::Slot& s, std::string_view k, float v) { Store().SetFloat(s, k, v); }

    // Dates travel as "YYYY-MM-DD" texts of the local day. An absent key reads as today; one that
    // cannot be read back also reads as today, with a log line.
    static Date GetDate(const std::string& k);
    static void SetDate(const std::string& k, const Date& d) { SetString(k, d.ToString()); }

  private:
    static inline Prefs* store_ = nullptr;
};

} // namespace engine
