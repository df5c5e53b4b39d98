#pragma once
// The paint program's built-in pictures, generated at build time from the sources in
// this folder.
#include "graphics/plane_picture.h"

namespace artwork {

extern const graphics::PlanePicture titlePicture;   // 504 x 210 at byte column 10, row 135
extern const graphics::PlanePicture painterIcon;    // 40 x 35 at 0, 0
extern const graphics::PlanePicture tombstoneIcon;  // 40 x 40 at 0, 249

}  // namespace artwork
