#!/usr/bin/env python3
"""Forwards GET requests on 127.0.0.1:PORT to the service at UPSTREAM (host:port) and hands back its
answers byte for byte, headers included, but with the status 200 in place of 404. Lighthouse will
not audit a page answered 404, so the not-found page is audited through this proxy.

Usage: status_200_proxy.py PORT UPSTREAM_PORT
"""
import http.client
import http.server
import sys

HOP_BY_HOP = {"connection", "keep-alive", "transfer-encoding", "content-length"}
# Headers the proxy writes itself.
OWN = {"date", "server"}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        upstream = http.client.HTTPConnection("127.0.0.1", int(sys.argv[2]), timeout=30)
        headers = {k: v for k, v in self.headers.items() if k.lower() not in HOP_BY_HOP}
        upstream.request("GET", self.path, headers=headers)
        answer = upstream.getresponse()
        body = answer.read()  # http.client hands the bytes over as sent, compressed or not
        self.send_response(200 if answer.status == 404 else answer.status)
        for name, value in answer.getheaders():
            if name.lower() not in HOP_BY_HOP | OWN:
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        upstream.close()

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
