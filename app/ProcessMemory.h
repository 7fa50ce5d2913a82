#pragma once

// How the process hands memory back to the system. Pictures of screen size
// come and go with every drawing pass; left to itself, the C library keeps
// the most the process ever held.

// Large blocks (a screen grab, a flat copy of a picture) go back to the
// system as soon as they are freed, whichever thread took them. Call once,
// before other threads start.
void returnLargeBlocksOnFree();

// Hands back the free memory the allocator still holds, such as the tiles of
// a drawing pass that has ended.
void returnFreedMemory();
