#pragma once
#include "Framework/Layout/ulIObject.h"
#include "Tools/LayoutWriter.h"

// A layout file of one text object, "Layout/Label": a green "HH" in the
// font, font size 128, at the top left of a 2 x 1 box about (-1, 0.5), the
// left half of the screen's top half at aspect 2.
inline Tools::SLayoutFile LabelLayout(const char* font)
{
  Tools::SLayoutObject label;
  label.type = "Text";
  label.typeId = Ulmara::Layout::OBJECT_TEXT;
  label.name = "Layout/Label";
  label.properties = {{"Asset", "Asset", font},
                      {"Size", "Vector2", "2;1"},
                      {"Offset", "Vector2", "-1;0.5"},
                      {"FontSize", "float", "128"},
                      {"HAlign", "FontAlignment", "Start"},
                      {"VAlign", "FontAlignment", "Start"},
                      {"Color", "RGBA", "0;255;0;255"}};
  label.textSource = Tools::SLayoutTextSource{"Plain", "HH", "", ""};
  Tools::SLayoutFile file;
  file.xmlObjects = {label};
  return file;
}
