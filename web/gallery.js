// The gallery: every routine a script can call, every gradient direction,
// frame style and pixel filter, each with the script that draws it on a
// 192x120 canvas of the dialog background. The line an entry shows is its
// last; the filters' first line paints something for them to rework.

const ROSE = '0x6464FF';
const BLUE = '0xFF6464';
const PALE_ROSE = '0xC8C8FF';
const PALE_BLUE = '0xFFC8C8';
const UNDER_FILTER = `FillGradient 0 0 192 120 ${ROSE} ${BLUE} 3`;

export const GALLERY_SIZE = { width: 192, height: 120 };

export const GALLERY = [
  { title: 'FillSolidRect', script: `FillSolidRect 24 16 144 88 ${ROSE}` },
  { title: 'DrawLine', script: `DrawLine 8 112 184 8 ${BLUE}` },
  { title: 'FillGradient, vertical', script: `FillGradient 0 0 192 120 ${ROSE} ${BLUE} 1` },
  { title: 'FillGradient, horizontal', script: `FillGradient 0 0 192 120 ${ROSE} ${BLUE} 2` },
  { title: 'FillGradient, diagonal down', script: `FillGradient 0 0 192 120 ${ROSE} ${BLUE} 3` },
  { title: 'FillGradient, diagonal up', script: `FillGradient 0 0 192 120 ${ROSE} ${BLUE} 4` },
  { title: 'FillFourCornerGradient',
    script: `FillFourCornerGradient 0 0 192 120 ${ROSE} ${BLUE} ${BLUE} ${ROSE}` },
  { title: 'FillInterlacedGradient, vertical',
    script: `FillInterlacedGradient 0 0 192 120 ${ROSE} ${BLUE} ${PALE_ROSE} ${PALE_BLUE} 1` },
  { title: 'FillInterlacedGradient, horizontal',
    script: `FillInterlacedGradient 0 0 192 120 ${ROSE} ${BLUE} ${PALE_ROSE} ${PALE_BLUE} 2` },
  { title: 'DrawFlatRing', script: `DrawFlatRing 16 12 176 108 ${ROSE} ${BLUE} ${BLUE} ${ROSE}` },
  { title: 'DrawRaisedFrame',
    script: `DrawRaisedFrame 0 0 192 120 ${ROSE} ${BLUE} ${BLUE} ${ROSE} 16` },
  { title: 'DrawSunkenFrame',
    script: `DrawSunkenFrame 0 0 192 120 ${ROSE} ${BLUE} ${BLUE} ${ROSE} 16` },
  { title: 'DrawFrame, raised',
    script: `DrawFrame 0 0 192 120 ${ROSE} ${BLUE} ${BLUE} ${ROSE} 16 1` },
  { title: 'DrawFrame, sunken',
    script: `DrawFrame 0 0 192 120 ${ROSE} ${BLUE} ${BLUE} ${ROSE} 16 2` },
  { title: 'DrawFrame, flat',
    script: `DrawFrame 0 0 192 120 ${ROSE} ${BLUE} ${BLUE} ${ROSE} 16 3` },
  { title: 'DesaturatePixels', script: `${UNDER_FILTER}\nDesaturatePixels 48 20 144 100 75` },
  { title: 'LightenPixels', script: `${UNDER_FILTER}\nLightenPixels 48 20 144 100 50` },
  { title: 'DimRedGreenPixels', script: `${UNDER_FILTER}\nDimRedGreenPixels 48 20 144 100 50` },
];
