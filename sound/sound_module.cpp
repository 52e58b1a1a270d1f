// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module's one entry: the game's program loads this library once
// its first frame is out and makes its two players here.

#include "sound/loaded_media_player.h"
#include "sound/media_player.h"

extern "C" __attribute__((visibility("default"))) vinkora::MediaControl* vinkora_new_media_player()
{
    return new vinkora::MediaPlayer;
}
