# Set-up in two commands: `make run` and `make test` install what is missing, build, then run.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FILE ?=

.PHONY: deps build build-asan run test test-asan bench clean package format-check

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program and the whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGSMITH_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

# make run FILE=path/to/page.html opens that file at start.
run: build
	BUILD_DIR=$(BUILD_DIR) ./scripts/run.sh $(if $(FILE),"$(FILE)")

test: build
	./scripts/test.sh $(BUILD_DIR)

test-asan: build-asan
	./scripts/test-asan.sh build-asan

bench: build
	./scripts/bench.sh $(BUILD_DIR)

# Every C++ source formatted as .clang-format says, and no include pointing up (CI runs this first).
format-check:
	@./scripts/install-deps.sh format
	./scripts/check-format.sh
	./scripts/check-includes.sh

clean:
	rm -rf $(BUILD_DIR) build-asan

# make package: the Debian package tagsmith_<version>_<arch>.deb in the build folder, checked by lintian.
package: build
	./scripts/package.sh $(BUILD_DIR)
