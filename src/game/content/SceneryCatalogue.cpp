/*
 * Reads the scenery list from JSON into SceneryDef records, checking ranges as it goes. LoadFile
 * and LoadText both parse to a document and pass it to FromJson, which fills the catalogue's
 * vector in list order. A scenery is appended only after its fields have been read, and the code
 * relies on a failed check not returning.
 */
#include "game/content/SceneryCatalogue.h"

#include "game/content/ContentDir.h"
#include "game/content/JsonRead.h"

namespace game {
namespace {

// The scenery is drawn around a stage 32 units wide and 18 high.
constexpr float kReach = 100.0f;

void FromJson(const nlohmann::json& doc, const std::string& file, std::vector<SceneryDef>& out) {
    JsonFields top(doc, file, "the file");
    const nlohmann::json& list = top.Array("sceneries");
    if (list.empty()) top.Fail("sceneries", "needs at least one scenery");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string entry = "scenery " + std::to_string(i);
        // Errors name the scenery when they can and fall back to its index. Nothing has checked
        // the element yet, so its type and the key are tested before the lookup, which on const
        // JSON needs the key to exist.
        if (list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string())
            entry = "scenery \"" + list[i]["name"].get<std::string>() + "\"";
        JsonFields f(list[i], file, entry);
        f.AllowOnly({"name", "skyTop", "skyBottom", "sun", "hills", "trees", "ground", "cloud1", "cloud2"});
        SceneryDef s;
        s.name = f.String("name");
        s.skyTop = f.Color("skyTop");
        s.skyBottom = f.Color("skyBottom");
        JsonFields sun = f.Object("sun");
        s.sunPos = {sun.Float("x", -kReach, kReach), sun.Float("y", -kReach, kReach)};
        s.sunRadius = sun.Positive("radius", kReach);
        s.sunColor = sun.Color("color");
        s.sunGlow = sun.Color("glow");
        // An empty list is accepted and gives a scenery without hills; otherwise the file's order
        // is kept, which HillLayer's users take as far to near.
        const nlohmann::json& hills = f.Array("hills");
        for (size_t h = 0; h < hills.size(); ++h) {
            JsonFields hf(hills[h], file, entry, "hills." + std::to_string(h));
            // Filled by position, so these values must follow the order of HillLayer's members.
            s.hills.push_back({hf.Color("color"), hf.Float("baseY", -kReach, kReach),
                               hf.NonNegative("amplitude", kReach), hf.Positive("wavelength", 10 * kReach),
                               hf.Float("phase", -1000, 1000)});
        }
        JsonFields trees = f.Object("trees");
        s.treeColor = trees.Color("color");
        s.trunkColor = trees.Color("trunk");
        // The presence of "snow" is itself the switch; without it treeSnow keeps its default.
        s.treesSnowy = trees.Has("snow");
        if (s.treesSnowy) s.treeSnow = trees.Color("snow");
        s.treeCount = trees.Int("count", 0, 40);
        s.treeBaseY = trees.Float("baseY", -kReach, kReach);
        s.treeHeight = trees.Positive("height", kReach);
        s.treeSeed = trees.Int("seed");
        JsonFields ground = f.Object("ground");
        s.groundTop = ground.Color("top");
        s.groundBottom = ground.Color("bottom");
        s.groundY = ground.Float("y", -kReach, kReach);
        // The pointers let one body fill both styles inside s.
        for (auto [key, style] : {std::pair{"cloud1", &s.cloud1}, std::pair{"cloud2", &s.cloud2}}) {
            JsonFields c = f.Object(key);
            style->color = c.Color("color");
            // Must follow the colour assignment, which overwrites the alpha along with the rest.
            style->color.a = c.Float("alpha", 0, 1);
            style->scale = c.Positive("scale", 20);
        }
        out.push_back(std::move(s));
    }
}

} // namespace

std::string SceneryCatalogue::DefaultPath() { return ContentPath("data/scenery.json"); }

SceneryCatalogue SceneryCatalogue::LoadFile(const std::string& path) {
    SceneryCatalogue c;
    FromJson(ReadJsonFile(path), path, c.sceneries_);
    return c;
}

SceneryCatalogue SceneryCatalogue::LoadText(const std::string& text, const std::string& file) {
    SceneryCatalogue c;
    FromJson(ParseJsonText(text, file), file, c.sceneries_);
    return c;
}

} // namespace game
