// The smallest field of view of the drawn views, in degrees, that a focal point frames its
// objects for: each edition's (FocalPoint_fov.cpp).
#pragma once

float FocalPointMinFov();
