// Prints the system's pointer speed and its three mouse values (thresholds and acceleration)
// as "speed t1 t2 acceleration". A fresh process reads them from the system, not from a copy
// that the test program loaded earlier.
#include <windows.h>

#include <cstdio>

int main() {
  int speed = 0;
  int mouse[3] = {};
  if (!SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0)) return 1;
  if (!SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0)) return 1;
  std::printf("%d %d %d %d\n", speed, mouse[0], mouse[1], mouse[2]);
  return 0;
}
