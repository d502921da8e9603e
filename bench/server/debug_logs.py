#!/usr/bin/env python3
"""Posts debug logs to a calorimon-server on loopback, or fetches stored ones, over a few
keep-alive connections; prints one line of what it did. Used by bench/memory_bench.sh.

  debug_logs.py PORT post COUNT IDS_FILE   posts COUNT distinct logs, each document exactly as
                                           large as the service takes; writes their ids
  debug_logs.py PORT fetch IDS_FILE        fetches each id as its page and as its JSON

Every request is bounded: a socket timeout per request and a deadline for the whole run, after
which no request is started."""
import http.client
import json
import random
import sys
import threading
import time

DOCUMENT_BYTES = 1024 * 1024  # the largest debug-log document the service takes
CONNECTIONS = 8
REQUEST_TIMEOUT_S = 60
DEADLINE_S = 600


def log_block(size):
    """Returns about `size` bytes of log lines, with the characters a page must escape."""
    rng = random.Random(20240601)
    lines, total, n = [], 0, 0
    while total < size:
        n += 1
        line = (f"[{n * 0.0125:10.4f}] sensors: k10temp <Tctl> {40 + rng.random() * 50:.2f} C "
                f"& fan {rng.randrange(600, 2400)} rpm, {rng.getrandbits(96):024x}\n")
        lines.append(line)
        total += len(line)
    return "".join(lines)


def document(block, number):
    """Returns the JSON document of the number-th log: the block turned at another place behind
    a line of its own, cut so that the document is exactly DOCUMENT_BYTES."""
    turn = (number * 7919) % len(block)
    log = f"calorimon debug log {number}\n" + block[turn:] + block[:turn]
    while True:
        body = json.dumps({"log": log, "cpuModel": None, "gpuModel": None, "os": None,
                           "cliVersion": "1.2.6"}, separators=(",", ":")).encode()
        if len(body) <= DOCUMENT_BYTES:
            return body + b" " * (DOCUMENT_BYTES - len(body))
        log = log[:len(log) - (len(body) - DOCUMENT_BYTES)]


class Run:
    """Hands out the requests to the connections and counts what came back."""

    def __init__(self, jobs):
        self.jobs = jobs
        self.next = 0
        self.lock = threading.Lock()
        self.deadline = time.monotonic() + DEADLINE_S
        self.failed = []
        self.answered = 0
        self.bytes = 0
        self.answers = {}

    def take(self):
        with self.lock:
            if self.next >= len(self.jobs) or time.monotonic() > self.deadline:
                return None
            self.next += 1
            return self.next - 1

    def done(self, index, status, body):
        with self.lock:
            self.bytes += len(body)
            method, path = self.jobs[index][:2]
            if status != (201 if method == "POST" else 200):  # 200 to a POST: not a new log
                self.failed.append(f"{method} {path}: {status}")
                return
            self.answered += 1
            if method == "POST":  # the fetched answers are only counted
                self.answers[index] = body


def connection_loop(port, run):
    conn = None
    while (index := run.take()) is not None:
        method, path, body, make = run.jobs[index]
        if make is not None:
            body = make()
        headers = {"Content-Type": "application/json"} if body is not None else {}
        for attempt in (1, 2):  # once more on a fresh connection if the kept one was closed
            try:
                if conn is None:
                    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=REQUEST_TIMEOUT_S)
                conn.request(method, path, body=body, headers=headers)
                answer = conn.getresponse()
                run.done(index, answer.status, answer.read())
                if answer.will_close:
                    conn.close()
                    conn = None
                break
            except (OSError, http.client.HTTPException) as error:
                if conn is not None:
                    conn.close()
                conn = None
                if attempt == 2:
                    run.done(index, type(error).__name__, b"")
    if conn is not None:
        conn.close()


def drive(port, jobs):
    run = Run(jobs)
    started = time.monotonic()
    threads = [threading.Thread(target=connection_loop, args=(port, run))
               for _ in range(CONNECTIONS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return run, time.monotonic() - started


def report(what, run, seconds):
    print(f"{what}: {run.answered} of {len(run.jobs)} answered 2xx in {seconds:.1f} s, "
          f"{run.bytes / 1048576:.0f} MiB received, {len(run.failed)} failed")
    for line in run.failed[:5]:
        print(f"  failed {line}", file=sys.stderr)


def post(port, count, ids_file):
    block = log_block(DOCUMENT_BYTES)
    jobs = [("POST", "/api/debug-logs", None, lambda n=n: document(block, n)) for n in range(count)]
    run, seconds = drive(port, jobs)
    with open(ids_file, "w") as out:
        for index in sorted(run.answers):
            out.write(json.loads(run.answers[index])["id"] + "\n")
    report("posted", run, seconds)
    return 0 if run.answered == count else 1


def fetch(port, ids_file):
    with open(ids_file) as lines:
        ids = [line.strip() for line in lines if line.strip()]
    jobs = []
    for log_id in ids:
        jobs.append(("GET", f"/debug/{log_id}", None, None))
        jobs.append(("GET", f"/api/debug-logs/{log_id}", None, None))
    run, seconds = drive(port, jobs)
    report("fetched", run, seconds)
    return 0 if run.answered == len(jobs) else 1


def main(argv):
    if len(argv) == 5 and argv[2] == "post":
        return post(int(argv[1]), int(argv[3]), argv[4])
    if len(argv) == 4 and argv[2] == "fetch":
        return fetch(int(argv[1]), argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
