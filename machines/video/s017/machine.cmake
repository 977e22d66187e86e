slot_machine(NUMBER 17 FAMILY video BUILDS_ON 21)
