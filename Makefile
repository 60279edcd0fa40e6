# Set-up in two commands: `make run` and `make test` install what is missing, build, then run.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
FILE ?=

.PHONY: deps build build-asan build-all run test test-asan test-plain test-busy bench clean package format-check

deps:
	@./scripts/install-deps.sh

# The plain build: the program, with its end-to-end and package tests.
build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGSMITH_UNIT_TESTS=OFF -DTAGSMITH_BENCH=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The plain build with the whole suite (`make test-plain`).
build-all: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGSMITH_UNIT_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program and the whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGSMITH_SANITIZE=ON -DTAGSMITH_UNIT_TESTS=ON \
	  -DTAGSMITH_BENCH=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)

# make run FILE=path/to/page.html opens that file at start. Only the program is built.
run: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tagsmith
	BUILD_DIR=$(BUILD_DIR) ./scripts/run.sh $(if $(FILE),"$(FILE)")

# Every test, each once: the whole suite on the sanitizer build, then what needs the program as it
# ships (the end-to-end tests and the package) on the plain build.
test: build build-asan
	./scripts/test-asan.sh $(ASAN_DIR)
	./scripts/test.sh $(BUILD_DIR)

# The sanitizer half of `make test` alone.
test-asan: build-asan
	./scripts/test-asan.sh $(ASAN_DIR)

# The whole suite on the plain build, which builds faster than the sanitizer one.
test-plain: build-all
	./scripts/test.sh $(BUILD_DIR)

# The whole sanitizer suite three times in a row with two busy loops beside it.
test-busy: build-asan
	./scripts/test-busy.sh $(ASAN_DIR)

bench: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGSMITH_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	./scripts/bench.sh $(BUILD_DIR)

# Every C++ source formatted as .clang-format says, and no include pointing up (CI runs this first).
format-check:
	@./scripts/install-deps.sh format
	./scripts/check-format.sh
	./scripts/check-includes.sh

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)

# make package: the Debian package tagsmith_<version>_<arch>.deb in the build folder, checked by lintian.
package: build
	./scripts/package.sh $(BUILD_DIR)
