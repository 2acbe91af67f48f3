# The two commands a user types: `make run` and `make test`. Everything else is a step of them.
SHELL := /bin/bash
PRESET ?= dev
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: run test build build-asan build-release bench fuzz clean setup format

setup:
	@scripts/setup

build:
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

build-asan:
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# The shipped programs at -O3; CI builds them after the tests so that the release stays
# warning-free without taking from make test's time on a 2-core machine.
build-release:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: setup build
	@scripts/run

test: setup build build-asan
	@scripts/test

bench: build
	@scripts/bench

# libFuzzer targets, Clang only (the fuzz preset); not part of make test. FUZZ_ARGS as
# `--runs 10000000` or `--seconds 300`.
fuzz:
	@scripts/fuzz $(FUZZ_ARGS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-asan build-release build-fuzz
