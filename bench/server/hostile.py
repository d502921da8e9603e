#!/usr/bin/env python3
"""One attack on a service at 127.0.0.1:PORT, or the normal client that probes it meanwhile (run
both at once, each in its own process). The probe prints one table row: the share of its
requests answered 200 within a second during the attack and after it.

The normal client asks GET /healthz and GET PAGE (a result page; run the service with
--cache-bytes 0 so that it is rendered anew each time) every 0.25 s, each on a new connection;
it begins a second after the attack and ends SECONDS_DURING after the attack began, then probes
SECONDS_AFTER more.

Attacks (each bounded in sockets and time):
  none        no attack: the baseline
  slow-body   1,100 connections from 100 addresses of 127.0.0.0/8, each a whole POST head with
              Content-Length: 1000, then one body byte a second; a closed one is opened again
  reconnect   2,000 idle connections from 100 addresses, each opened again as soon as it is closed

Usage: hostile.py attack PORT ATTACK SECONDS_DURING
       hostile.py probe PORT PAGE ATTACK SECONDS_DURING SECONDS_AFTER
"""
import asyncio
import sys
import time

ADDRESSES = [f"127.0.{10 + i // 250}.{1 + i % 250}" for i in range(100)]
PROBE_EVERY = 0.25
PROMPT = 1.0
HEAD = (b"POST /api/submissions HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
        b"Content-Length: 1000\r\n\r\n")


async def probe_once(port, path):
    """What came of GET path on a new connection: "200" when answered 200 within PROMPT
    seconds, else the status that came, "late" or "refused"."""
    async def ask():
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
        try:
            writer.write(f"GET {path} HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n".encode())
            line = await reader.readline()
            await reader.read()  # the whole answer
            return line.split(b" ")[1].decode() if line.startswith(b"HTTP/1.1 ") else "cut"
        finally:
            writer.close()
    try:
        return await asyncio.wait_for(ask(), PROMPT)
    except asyncio.TimeoutError:
        return "late"
    except OSError:
        return "refused"


async def probe(port, paths, until, tally):
    """Probes every PROBE_EVERY seconds until the time; counts each outcome in tally."""
    while time.monotonic() < until:
        started = time.monotonic()
        outcomes = await asyncio.gather(*(probe_once(port, p) for p in paths))
        for path, outcome in zip(paths, outcomes):
            key = outcome if outcome == "200" else f"{path.split('/')[1]}:{outcome}"
            tally[key] = tally.get(key, 0) + 1
        await asyncio.sleep(max(0.0, PROBE_EVERY - (time.monotonic() - started)))


async def hold(port, source, until, slow_body):
    """Keeps one connection from source open until the time, opening it again when closed."""
    while time.monotonic() < until:
        writer = None
        try:
            reader, writer = await asyncio.open_connection(
                "127.0.0.1", port, local_addr=(source, 0))
            if slow_body:
                writer.write(HEAD)
            while time.monotonic() < until:
                if slow_body:
                    writer.write(b"x")
                    await writer.drain()
                try:
                    if not await asyncio.wait_for(reader.read(4096), 1.0):
                        break  # closed by the service: open it again
                except asyncio.TimeoutError:
                    pass
        except OSError:
            await asyncio.sleep(0.05)
        finally:
            if writer is not None:
                writer.close()


async def attack(port, kind, during):
    """Holds the attack's sockets for `during` seconds."""
    until = time.monotonic() + during
    sockets = {"none": 0, "slow-body": 1100, "reconnect": 2000}[kind]
    await asyncio.gather(*(hold(port, ADDRESSES[i % len(ADDRESSES)], until, kind == "slow-body")
                           for i in range(sockets)))


async def probe_run(port, page, kind, during, after):
    """Probes during the attack (after a second for it to take hold) and after it."""
    paths = ["/healthz", page]
    during_tally, after_tally = {}, {}
    attack_end = time.monotonic() + during
    await asyncio.sleep(1.0)
    await probe(port, paths, attack_end, during_tally)
    await asyncio.sleep(max(0.0, attack_end + 0.5 - time.monotonic()))  # its sockets closed
    await probe(port, paths, time.monotonic() + after, after_tally)

    def share(t):
        asked = sum(t.values())
        return f"{100.0 * t.get('200', 0) / asked:6.1f}% of {asked:4d}" if asked else "     -"

    def misses(t):
        return " ".join(f"{k}:{v}" for k, v in sorted(t.items()) if k != "200") or "-"
    print(f"{kind:<10} {share(during_tally)}   {share(after_tally)}   {misses(during_tally)}",
          flush=True)


def main():
    if sys.argv[1] == "attack":
        asyncio.run(attack(int(sys.argv[2]), sys.argv[3], float(sys.argv[4])))
    else:
        asyncio.run(probe_run(int(sys.argv[2]), sys.argv[3], sys.argv[4], float(sys.argv[5]),
                              float(sys.argv[6])))


if __name__ == "__main__":
    main()
