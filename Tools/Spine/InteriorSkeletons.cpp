/*
 * Builds a pie that fills by switching on twenty turned copies of one wedge picture, one after
 * another, above a disc. The lookup returns its text for "pie", and the parser reuses the lookup
 * to judge a name.
 */
#include "Tools/Spine/InteriorSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;

constexpr int kPieWedges = 20;
constexpr float kPieSize = 64, kPieDuration = 1.0f;

std::string Pie()
{
  Writer writer;
  writer.Bone("root");
  writer.Slot("disc", {.attachment = "disc"});
  writer.Attachment("default", "disc", "disc", Writer::Region(kPieSize, kPieSize, 0, 0, 0, "disc"));
  Writer::Json& animation = writer.Animation("animation");
  for (int k = 1; k <= kPieWedges; ++k) {
    // One name serves the bone, its slot and the timeline key, so the three must stay the same.
    const std::string bone = "wedge" + std::to_string(k);
    // Clockwise from the top, as a clock fills.
    writer.Bone(bone, {.parent = "root", .rotation = -360.0f * float(k - 1) / kPieWedges});
    writer.Slot(bone, {.bone = bone});
    writer.Attachment("default", bone, "wedge", Writer::Region(kPieSize, kPieSize, 0, 0, 0, "wedge"));
    // Half a step early gives the rounding: wedge 1 shows at 0.025 s, wedge 10 at 0.475 s and
    // wedge 20 at 0.975 s.
    const float shown = kPieDuration * (float(k) - 0.5f) / kPieWedges;
    // A Spine animation lasts until its last key. The repeated key on the last wedge stretches it
    // from 0.975 s to the full second, which keeps time equal to the share filled.
    animation["slots"][bone]["attachment"] = k == kPieWedges
                                                 ? Writer::AttachmentSwitches({{shown, "wedge"}, {kPieDuration, "wedge"}})
                                                 : Writer::AttachmentSwitches({{shown, "wedge"}});
  }
  return writer.Text();
}

} // namespace

std::string InteriorSkeletonText(const std::string& name)
{
  if (name == "pie")
    return Pie();
  return {};
}

bool ParseInteriorDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, InteriorSkeletonText, "\"pie\"", name, error);
}

} // namespace Tools
