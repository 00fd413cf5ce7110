"""Recordings for the benchmarks, made alike by every script that needs many."""
import struct


def typical_recording(rng, frames=750):
    """A typical recording of about 20 KB (750 frames): the right level and a finish inside the
    10..20 s window, so that every reader reads it. Frame bytes are pseudo-random, so about a
    thirtieth of the 30-byte blocks count towards the points."""
    finish = rng.uniform(4.5, 8.5)  # recording units: 10.3 s .. 19.5 s
    events = [(finish * k / 10, 3 + k % 5) for k in range(10)] + [(finish, 0)]
    body = bytearray(struct.pack("<I", frames) + bytes(16) + b"QWQUU001.LEV")
    body += rng.randbytes(27 * frames + 4)
    body += struct.pack("<I", len(events))
    for time, kind in events:
        body += struct.pack("<d4sI", time, bytes(4), kind)
    return bytes(body)


def write_typical_recordings(folder, count, seed=8, frames=750):
    """`count` typical recordings of `frames` frames in folders of a thousand below `folder`."""
    import os
    import random
    rng = random.Random(seed)
    for i in range(count):
        sub = os.path.join(folder, f"{i // 1000:02d}")
        os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, f"run{i:05d}.rec"), "wb") as out:
            out.write(typical_recording(rng, frames))


if __name__ == "__main__":
    # python3 bench/support/recordings.py FOLDER COUNT [FRAMES]
    import sys
    write_typical_recordings(sys.argv[1], int(sys.argv[2]),
                             frames=int(sys.argv[3]) if len(sys.argv) > 3 else 750)
