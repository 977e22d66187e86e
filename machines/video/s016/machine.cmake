slot_machine(NUMBER 16 FAMILY video)
