/*
 * Checks that the renderer option is read in both spellings, defaults to Auto and names a wrong
 * word in its error, and that software rasterizers are told from GPUs by their name alone.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Frontend.h"

using namespace app;

namespace {

TEST(RendererOption, ReadsEachChoiceAndNamesABadOne) {
    EXPECT_EQ(ParseCommandLine({}).options.renderer, RendererChoice::Auto);
    const std::pair<const char*, RendererChoice> cases[] = {
        {"auto", RendererChoice::Auto}, {"gpu", RendererChoice::Gpu}, {"software", RendererChoice::Software}};
    for (auto [text, want] : cases) {
        auto r = ParseCommandLine({"--renderer", text});
        EXPECT_EQ(r.error, "") << text;
        EXPECT_EQ(r.options.renderer, want) << text;
        EXPECT_EQ(ParseCommandLine({std::string("--renderer=") + text}).options.renderer, want) << text;
    }
    // The error has to repeat the bad word in quotes.
    auto bad = ParseCommandLine({"--renderer", "vulkan"});
    EXPECT_NE(bad.error.find("\"vulkan\""), std::string::npos) << bad.error;
    EXPECT_NE(ParseCommandLine({"--renderer"}).error, "");
    EXPECT_NE(HelpText().find("--renderer auto|gpu|software"), std::string::npos);
}

// The word LLVM alone cannot decide: the llvmpipe name and the AMD Radeon name both carry it, yet
// only the first is a software rasterizer.
TEST(RendererOption, SoftwareRasterizersAreToldFromGpus) {
    for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Gallium 0.4 on SWR",
                             "Software Rasterizer", "Mesa X11 swrast", ""})
        EXPECT_TRUE(IsSoftwareRasterizer(soft)) << soft;
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                            "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", "Apple M1"})
        EXPECT_FALSE(IsSoftwareRasterizer(gpu)) << gpu;
}

} // namespace
