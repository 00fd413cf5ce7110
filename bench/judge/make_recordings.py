"""Writes typical recordings of about 20 KB for the judge's benchmarks, in folders of 1,000.

    python3 bench/judge/make_recordings.py FOLDER COUNT [FRAMES]

Each has the right level and a finish inside the 10..20 s window, so that every file is read by
all three readers. Frame bytes are pseudo-random, so about a thirtieth of the 30-byte blocks
count towards the points. FRAMES (750, about 20 KB) sets the size: 27 bytes a frame.
"""
import os
import random
import struct
import sys

folder, count = sys.argv[1], int(sys.argv[2])
frames = int(sys.argv[3]) if len(sys.argv) > 3 else 750
rng = random.Random(8)
for i in range(count):
    sub = os.path.join(folder, f"{i // 1000:02d}")
    os.makedirs(sub, exist_ok=True)
    finish = rng.uniform(4.5, 8.5)  # recording units: 10.3 s .. 19.5 s
    events = [(finish * k / 10, 3 + k % 5) for k in range(10)] + [(finish, 0)]
    body = bytearray(struct.pack("<I", frames) + bytes(16) + b"QWQUU001.LEV")
    body += rng.randbytes(27 * frames + 4)
    body += struct.pack("<I", len(events))
    for time, kind in events:
        body += struct.pack("<d4sI", time, bytes(4), kind)
    with open(os.path.join(sub, f"run{i:05d}.rec"), "wb") as out:
        out.write(body)
