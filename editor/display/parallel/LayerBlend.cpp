// Compiled once per vector unit by Highway's foreach_target; the run picks the
// widest unit the machine has when it is first called.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "editor/display/parallel/LayerBlend.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "editor/display/parallel/LayerBlend.h"

#include <cstdint>

HWY_BEFORE_NAMESPACE();

namespace editorui
{
    namespace HWY_NAMESPACE
    {
        namespace hn = hwy::HWY_NAMESPACE;

        // The pixel arithmetic of PixelARGB::blend, lane by lane: two colour components to a
        // 32-bit lane, each product's high byte kept, and every sum clamped to 255.
        void BlendRun (std::uint32_t* dest, const std::uint32_t* src, size_t count, std::uint32_t extraAlpha)
        {
            const hn::ScalableTag<std::uint32_t> d;
            const auto evenMask = hn::Set (d, 0x00ff00ffu);
            const auto clampBias = hn::Set (d, 0x01000100u);
            const auto full = hn::Set (d, 0x100u);
            const auto scale = hn::Set (d, extraAlpha);

            const auto maskComponents = [&] (auto x) { return hn::And (hn::ShiftRight<8> (x), evenMask); };
            const auto clampComponents = [&] (auto x)
            { return hn::And (hn::Or (x, hn::Sub (clampBias, maskComponents (x))), evenMask); };

            const size_t lanes = hn::Lanes (d);
            size_t i = 0;

            for (; i + lanes <= count; i += lanes)
            {
                const auto s = hn::LoadU (d, src + i);
                const auto t = hn::LoadU (d, dest + i);

                auto rb = maskComponents (hn::Mul (scale, hn::And (s, evenMask)));
                auto ag = maskComponents (hn::Mul (scale, hn::And (hn::ShiftRight<8> (s), evenMask)));
                const auto alpha = hn::Sub (full, hn::ShiftRight<16> (ag));

                rb = hn::Add (rb, maskComponents (hn::Mul (hn::And (t, evenMask), alpha)));
                ag = hn::Add (ag, maskComponents (hn::Mul (hn::And (hn::ShiftRight<8> (t), evenMask), alpha)));

                hn::StoreU (hn::Or (clampComponents (rb), hn::ShiftLeft<8> (clampComponents (ag))), d, dest + i);
            }

            for (; i < count; ++i)
            {
                const auto s = src[i];
                const auto t = dest[i];
                const auto mask = [] (std::uint32_t x) { return (x >> 8) & 0x00ff00ffu; };
                const auto clamp = [&mask] (std::uint32_t x) { return (x | (0x01000100u - mask (x))) & 0x00ff00ffu; };

                auto rb = mask (extraAlpha * (s & 0x00ff00ffu));
                auto ag = mask (extraAlpha * ((s >> 8) & 0x00ff00ffu));
                const auto alpha = 0x100u - (ag >> 16);

                rb += mask ((t & 0x00ff00ffu) * alpha);
                ag += mask (((t >> 8) & 0x00ff00ffu) * alpha);
                dest[i] = clamp (rb) | (clamp (ag) << 8);
            }
        }
    } // namespace HWY_NAMESPACE
} // namespace editorui

HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace editorui
{
    HWY_EXPORT (BlendRun);

    void blendLayerRun (juce::uint8* dest, const juce::uint8* src, int count, juce::uint32 extraAlpha)
    {
        // An ARGB pixel is one 32-bit word in the machine's order, as the renderer keeps it.
        static_assert (sizeof (juce::PixelARGB) == sizeof (std::uint32_t));

        if (count > 0)
            HWY_DYNAMIC_DISPATCH (BlendRun) (reinterpret_cast<std::uint32_t*> (dest),
                                             reinterpret_cast<const std::uint32_t*> (src), (size_t) count,
                                             extraAlpha);
    }
} // namespace editorui
#endif
