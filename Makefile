# The two commands the README gives: `make play` and `make test`.
BUILD ?= build
# The benchmarks build in a folder of their own, so the test build never picks them up.
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_ARGS ?=
ARGS ?=

.PHONY: play test bench configure

play:
	@scripts/setup.sh play
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) --target stonequay -j $(JOBS)
	$(BUILD)/app/stonequay $(ARGS)

test:
	@scripts/setup.sh test
	@$(MAKE) --no-print-directory configure CMAKE_ARGS="$(CMAKE_ARGS) -DSTONEQUAY_BENCH=OFF"
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench:
	@scripts/setup.sh bench
	@$(MAKE) --no-print-directory configure BUILD=$(BENCH_BUILD) CMAKE_ARGS="$(CMAKE_ARGS) -DSTONEQUAY_BENCH=ON"
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; $$b $(ARGS) || exit 1; done

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTONEQUAY_WERROR=$(WERROR) $(CMAKE_ARGS)
