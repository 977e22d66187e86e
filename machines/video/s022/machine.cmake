slot_machine(NUMBER 22 FAMILY video)
