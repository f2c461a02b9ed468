#pragma once
// The video clip kit's manager as the game holds it, and its frame update. The game decodes every
// clip on the main thread, once per frame, before the scenes draw: no worker thread exists, so the
// work hand-out a worker would call hands out nothing.

#include "platform/video_manager.h"

// Made by AppStartUp, deleted by AppShutDown; movies and video sprites make their clips with it.
extern platform::VideoManager* g_pVideoManager;

// A clip that falls behind its clock (the game runs fewer frames a second than the clip shows)
// may decode this many more frames in one update to catch up; the ones it passes are dropped.
inline constexpr int kMaxVideoCatchUpDecodes = 3;

// For every clip in the order they were made: its clock advances by the frame time (ending or
// restarting it), then one frame is decoded into its queue unless the queue is full.
void VideoManagerUpdate(float seconds);
// The hand-out a worker thread would ask for its next clip: always none.
platform::VideoClip* VideoManagerGetWork(int worker);
