#include "editor/display/parallel/LayerBlend.h"

#include <hwy/targets.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
    /** Restores the machine's own choice of vector unit when it goes. */
    struct ForcedTarget
    {
        explicit ForcedTarget (int64_t target) { hwy::SetSupportedTargetsForTest (target); }
        ~ForcedTarget() { hwy::SetSupportedTargetsForTest (0); }
    };

    std::vector<juce::uint32> somePixels (std::mt19937& random, size_t count)
    {
        std::vector<juce::uint32> pixels (count);

        for (auto& p : pixels)
        {
            switch (random() % 4)
            {
                case 0: p = 0; break;                      // blank layer pixels blend to nothing
                case 1: p = (juce::uint32) random(); break; // any bits at all
                default:
                {
                    // A proper premultiplied colour.
                    const auto a = random() % 256;
                    const auto c = [&] { return a == 0 ? 0u : (juce::uint32) (random() % (a + 1)); };
                    p = (juce::uint32) (a << 24) | (c() << 16) | (c() << 8) | c();
                }
            }
        }

        return pixels;
    }

    juce::PixelARGB pixelOf (juce::uint32 argb)
    {
        return { (juce::uint8) (argb >> 24), (juce::uint8) (argb >> 16), (juce::uint8) (argb >> 8), (juce::uint8) argb };
    }

    /** What the renderer's pixel blend gives for each pixel: scaled, or plain if `extraAlpha` is 0. */
    std::vector<juce::uint32> blendedOneByOne (std::vector<juce::uint32> dest, const std::vector<juce::uint32>& src,
                                               int count, juce::uint32 extraAlpha)
    {
        for (size_t i = 0; i < (size_t) count; ++i)
        {
            auto d = pixelOf (dest[i]);

            if (extraAlpha == 0)
                d.blend (pixelOf (src[i]));
            else
                d.blend (pixelOf (src[i]), extraAlpha);

            dest[i] = d.getNativeARGB();
        }

        return dest;
    }
} // namespace

// The vector blend must give what the renderer's own pixel blend gives, bit for bit, on every
// vector unit, for every opacity step and for runs that do not fill whole vectors.
TEST (LayerBlend, MatchesThePixelBlendOnEveryVectorUnit)
{
    std::mt19937 random (7);
    constexpr size_t width = 67;
    const auto src = somePixels (random, width);
    const auto dest = somePixels (random, width);

    for (const auto target : hwy::SupportedAndGeneratedTargets())
    {
        SCOPED_TRACE (hwy::TargetName (target));
        ForcedTarget forced (target);

        for (juce::uint32 extraAlpha = 1; extraAlpha <= 256; ++extraAlpha)
        {
            for (const auto count : { 0, 1, 15, 16, 17, 31, 64, (int) width })
            {
                auto actual = dest;
                editorui::blendLayerRun (reinterpret_cast<juce::uint8*> (actual.data()),
                                         reinterpret_cast<const juce::uint8*> (src.data()), count, extraAlpha);

                ASSERT_EQ (actual, blendedOneByOne (dest, src, count, extraAlpha))
                    << "extra alpha " << extraAlpha << ", " << count << " pixels";

                // At full opacity the renderer takes its plain blend, which must come to the same.
                if (extraAlpha == 256)
                {
                    ASSERT_EQ (actual, blendedOneByOne (dest, src, count, 0)) << count << " pixels";
                }
            }
        }
    }
}
