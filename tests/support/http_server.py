#!/usr/bin/python3
"""Loopback HTTP(S) server for the submission tests.

Answers each request path as the route file says and appends every request it receives (method,
path, headers in order, body as hex) as one JSON line to the log file before answering. Prints
"PORT <n>" on standard output once it listens, or "BUSY" and exits with status 3 when the port is
taken. Listens on loopback addresses only and exits when its parent goes away.
"""
import argparse
import errno
import http.server
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

LOOPBACK = ("127.0.0.1", "::1")
MAX_HANG_SECONDS = 30
MAX_LIFETIME_SECONDS = 600


def make_handler(routes, log_path, lock):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def record(self, body):
            entry = {
                "method": self.command,
                "version": self.request_version,
                "path": self.path,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body_hex": body.hex(),
            }
            with lock, open(log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

        def answer(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            self.record(body)
            # a route is a path: the query (such as "?lang=en") does not choose it
            route = routes.get(self.path.split("?")[0], {"status": 404, "body": "no route"})
            if route.get("hang"):
                time.sleep(min(float(route["hang"]), MAX_HANG_SECONDS))
                self.close_connection = True
                return
            payload = route.get("body", "").encode("utf-8") * int(route.get("repeat", 1))
            self.send_response(int(route.get("status", 200)))
            if "location" in route:
                self.send_header("Location", route["location"])
            for name, value in route.get("headers", []):
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            sent = int(route.get("truncate", len(payload)))
            self.wfile.write(payload[:sent])
            self.wfile.flush()
            if sent < len(payload):
                self.close_connection = True

        do_POST = answer
        do_GET = answer
        do_PUT = answer

    return Handler


def make_server(address, port, handler):
    family = socket.AF_INET6 if ":" in address else socket.AF_INET

    class Server(http.server.ThreadingHTTPServer):
        address_family = family
        daemon_threads = True

    return Server((address, port), handler)


def tls_context(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-keyout", key, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def bind_all(addresses, port, handler):
    servers = []
    for address in addresses:
        if address not in LOOPBACK:
            sys.exit("only loopback addresses are allowed")
        try:
            server = make_server(address, port, handler)
        except OSError as error:
            if error.errno == errno.EADDRINUSE:
                print("BUSY", flush=True)
                sys.exit(3)
            if address == "::1":
                continue  # no IPv6 loopback on this machine
            raise
        port = server.server_address[1]
        servers.append(server)
    return servers, port


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--routes", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--bind", action="append", default=[])
    parser.add_argument("--tls-dir")
    args = parser.parse_args()

    with open(args.routes, encoding="utf-8") as f:
        routes = json.load(f)
    handler = make_handler(routes, args.log, threading.Lock())
    servers, port = bind_all(args.bind or ["127.0.0.1"], args.port, handler)
    if args.tls_dir:
        context = tls_context(args.tls_dir)
        for server in servers:
            server.socket = context.wrap_socket(server.socket, server_side=True)
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % port, flush=True)

    parent = os.getppid()
    for _ in range(MAX_LIFETIME_SECONDS):
        if os.getppid() != parent:
            break
        time.sleep(1)


if __name__ == "__main__":
    main()
